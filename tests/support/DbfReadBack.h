#pragma once
// A dBASE file as an independent reader, python3-dbfread, reads it (in the code page its
// language driver names): the fields (name, type, width) and one map of field name to text per
// record ("" for a blank).

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rr::test {

struct DbfReadBack {
    std::vector<std::string> fields;   // "NAME:T:width"
    std::vector<std::map<std::string, std::string>> records;
};

inline DbfReadBack ReadDbfFile(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    const fs::path script = fs::temp_directory_path() / ("read_dbf_" + std::to_string(::getpid()) + ".py");
    std::ofstream(script) << "import sys, dbfread\n"
                             "t = dbfread.DBF(sys.argv[1], load=True)\n"
                             "print('|'.join('%s:%s:%d' % (f.name, f.type, f.length) for f in t.fields))\n"
                             "for r in t.records:\n"
                             "    print('|'.join('%s=%s' % (k, '' if v is None else v) for k, v in r.items()))\n";
    std::string text;
    {
        const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
        char buf[4096];
        while (p && fgets(buf, sizeof buf, p.get())) text += buf;
    }
    fs::remove(script);
    DbfReadBack out;
    std::size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        std::vector<std::string> parts;
        for (std::size_t p = 0; p <= line.size();) {
            const std::size_t bar = std::min(line.find('|', p), line.size());
            parts.push_back(line.substr(p, bar - p));
            p = bar + 1;
        }
        if (header) {
            out.fields = parts;
            header = false;
        } else {
            std::map<std::string, std::string> r;
            for (const std::string& kv : parts) r[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
            out.records.push_back(r);
        }
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

} // namespace rr::test
