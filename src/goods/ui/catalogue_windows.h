#pragma once
// Connects the catalogue windows built on the navigator to its commands: the
// category editor and the re-categorise window of the navigator.

namespace goods {

void installCatalogueWindows();

}  // namespace goods
