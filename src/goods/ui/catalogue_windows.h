#pragma once
// Connects the catalogue windows built on the navigator and the editor to their commands: the
// category editor and the re-categorise window of the navigator, the import window of the editor.

namespace goods {

void installCatalogueWindows();

}  // namespace goods
