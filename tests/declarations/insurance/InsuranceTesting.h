#pragma once
// Shared by the insurance declarations' tests: the installed templates of the data folder, the
// bytes of a written file, an empty folder among the company's files and a change of the
// company's row (made by the superuser, as set-up).

#include "support/CompanyFixture.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace rr::test::insurance {

inline std::string Templates() { return (std::filesystem::path(RIRADUR_SOURCE_DIR) / "dist" / "data").string(); }

inline std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder of that name in the company's folder, emptied.
inline std::filesystem::path EmptyFolder(OpenCompany& co, const std::string& name)
{
    const std::filesystem::path f = std::filesystem::path(co.folder()) / name;
    std::filesystem::remove_all(f);
    std::filesystem::create_directories(f);
    return f;
}

// Sets columns of the company's row ("column = value, ...").
inline void SetCompany(OpenCompany& co, const std::string& set)
{
    co.setupDb().execParams("update public.scheme_salarii set " + set + " where id = $1", {co.dm().idFirma});
}

} // namespace rr::test::insurance
