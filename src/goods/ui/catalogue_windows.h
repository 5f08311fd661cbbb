#pragma once
// Connects the goods editor's import command to the goods copy window. The navigator opens the
// category editor and the re-categorise window itself.

namespace goods {

void installCatalogueWindows();

}  // namespace goods
