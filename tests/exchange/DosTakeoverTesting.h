#pragma once
// The set-up shared by the tests of the whole-company takeovers from the DOS programs' folders:
// folders written from a JSON description by a generator of this folder (each program's own
// transcription of its record layouts, on the shared dos_folder.py), descriptions changed member
// by member, and a company that has staff - one section, two people, a dependant - whose tables
// are read back as one text, with the takeovers form run on a folder by one of its keys.

#include "support/WindowTesting.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/TfModulPreluari.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::test {

// Writes a folder from its JSON description with the generator script of this folder.
inline std::string MakeDosFolder(const QTemporaryDir& dir, const char* script, const std::string& json,
                                 const std::string& name)
{
    namespace fs = std::filesystem;
    const std::string spec = dir.filePath(QString::fromStdString(name + ".json")).toStdString();
    std::ofstream(spec) << json;
    const std::string folder = dir.filePath(QString::fromStdString(name)).toStdString();
    fs::remove_all(folder);
    const QString path = QString::fromStdString((fs::path(__FILE__).parent_path() / script).string());
    QProcess p;
    p.start("python3", {path, QString::fromStdString(spec), QString::fromStdString(folder)});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return folder;
}

// The description with one more top-level member.
inline std::string With(const std::string& json, const std::string& member)
{
    return json.substr(0, json.rfind('}')) + ", " + member + "}";
}

// The description with the first place of a text replaced.
inline std::string Replaced(std::string json, const std::string& what, const std::string& by)
{
    const size_t at = json.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) json.replace(at, what.size(), by);
    return json;
}

class DosTakeoverTest : public CompanyWindowTest {
protected:
    // The tables read back by digest(), and the company row's further old values ("" or
    // ", column = value, ...").
    DosTakeoverTest(std::vector<std::string> tables, std::string oldCompany)
        : tables_(std::move(tables)), oldCompany_(std::move(oldCompany)) {}

    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        luna0 = dm().lunaCurenta;
        anul0 = dm().anulCurent;
        co().setupDb().execParams("update public.scheme_salarii set luna = $1, anul = $2, numefirma = 'VECHE'" +
                                      oldCompany_ + " where nume = $3",
                                  {luna0, anul0, dm().numeSchema});
        beforeStaff();
        // A company that has staff: one section, two people and a dependant.
        const long long s = co().addSection("VECHE");
        const auto people = co().addEmployees(s, 2);
        co().exec("insert into :schema.coasigurati (nume, idpers) values ('DEP', " + std::to_string(people[0]) + ")");
        afterStaff();
        dm().tPersonal.refresh();
    }
    void TearDown() override
    {
        dm().setWorkingMonth(luna0, anul0);
        CompanyWindowTest::TearDown();
    }
    // What a program's company has besides, before and after its staff.
    virtual void beforeStaff() {}
    virtual void afterStaff() {}

    // Every table the takeover writes, and the company row, as one text.
    std::string digest()
    {
        std::string out;
        for (const auto& t : tables_)
            out += t + (":" + co().scalar("select md5(coalesce(string_agg(x::text, ',' order by x::text), '')) from " +
                                          co().prefix() + t + " x"));
        out += co().scalar("select s::text from public.scheme_salarii s where nume = $1", {dm().numeSchema});
        return out + std::to_string(dm().lunaCurenta) + "/" + std::to_string(dm().anulCurent);
    }

    // Runs a key of the takeovers form on the folder (the month asked, when given); true when
    // the program was ended.
    bool run(Qt::Key k, const std::string& folder, std::initializer_list<bool> answers,
             std::function<std::optional<int>()> month = {})
    {
        rr::exchange::TfModulPreluari form(dm());
        form.askFolder = [folder](const std::string&) { return folder; };
        if (month) form.askMonth = month;
        bool ended = false;
        form.endProgram = [&] { ended = true; };
        dialogs.answer(answers);
        rr::test::runModal(form, [&] {
            QTest::keyClick(&form, k);
            rr::test::settle();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        return ended;
    }

    std::string q(const std::string& sql) { return co().scalar(sql); }

    QTemporaryDir dir;
    int luna0 = 0, anul0 = 0;

private:
    std::vector<std::string> tables_;
    std::string oldCompany_;
};

} // namespace rr::test
