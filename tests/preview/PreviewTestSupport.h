#pragma once
// What the report and preview tests share: the Qt application object of the test binary, a
// database with a query over rows the test writes, and pdftotext.

#include "data/Dataset.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rr::test {

// Creates the application object (QGuiApplication or QApplication) before the first test.
template <class App>
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        static int argc = 1;
        static char name[] = "preview-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<App>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<App> app_;
};

// A database of the test server with one connection, for fixture tables and queries.
class ReportDatabase {
public:
    ReportDatabase() : database_("preview")
    {
        db.open(database_.params());
    }
    // A read-only query over the rows of the statement, opened.
    std::unique_ptr<rr::data::ReadOnlyQuery> query(const std::string& sql)
    {
        auto q = std::make_unique<rr::data::ReadOnlyQuery>(&db, "q", sql, true);
        q->open();
        return q;
    }

    rr::data::Connection db;

private:
    TempDatabase database_;
};

// The text of a PDF file as pdftotext reads it (layout kept).
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages of a PDF file (pdftotext writes a form feed after each page).
inline int pdfPages(const QString& path) { return int(pdfText(path).count(QLatin1Char('\f'))); }

// Where the first of texts is missing or out of order in text (empty when all come in order).
inline std::string missingInOrder(const QString& text, const QStringList& texts)
{
    qsizetype from = 0;
    for (const auto& t : texts) {
        const qsizetype at = text.indexOf(t, from);
        if (at < 0) return t.toStdString() + (text.indexOf(t) >= 0 ? " (out of order)" : " (missing)");
        from = at + t.size();
    }
    return {};
}

} // namespace rr::test
