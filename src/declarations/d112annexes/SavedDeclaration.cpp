#include "declarations/d112annexes/SavedDeclaration.h"

#include "declarations/d112/Declaration112Run.h"

#include <filesystem>

namespace rr::declarations::d112annexes {

namespace fs = std::filesystem;

std::string SavedDeclarationPath(const std::string& folder, const std::string& cui, const Period& period)
{
    return (fs::path(folder) / rr::declarations::d112::DeclarationFileName(cui, period)).string();
}

ReadBackResult LoadSavedDeclaration(const std::string& path, DeclarationDocument& doc)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {ReadBack::Missing, kGenerateFirst};
    if (!doc.load(path)) return {ReadBack::NotXml, doc.error()};
    const pugi::xml_node root = doc.root();
    if (DeclarationDocument::localName(root) != "declaratieUnica" || !doc.employer())
        return {ReadBack::NotDeclaration, kNotDeclaration};
    return {ReadBack::Loaded, {}};
}

} // namespace rr::declarations::d112annexes
