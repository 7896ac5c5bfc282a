#include "controls/TCasieru.h"

#include "controls/Formula.h"
#include "controls/TKelmarRedirect.h"
#include "controls/TemplateSupport.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"

#include <QCoreApplication>

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rr::controls {

namespace fs = std::filesystem;
using namespace rr::controls::templates;

namespace {

bool blank(const std::string& s) { return trimmed(s).empty(); }

// The parameter line as arguments: blanks separate them, double quotes group words (and are
// dropped).
std::vector<std::string> splitArguments(const std::string& line)
{
    std::vector<std::string> out;
    std::string cur;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) out.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord) out.push_back(cur);
    return out;
}

// Replaces the first occurrence of the token among the arguments by the value.
std::vector<std::string> withFirst(std::vector<std::string> args, const std::string& token, const std::string& value)
{
    for (auto& a : args) {
        const auto at = a.find(token);
        if (at == std::string::npos) continue;
        a.replace(at, token.size(), value);
        break;
    }
    return args;
}

// "apostrof" and "tilda", in any case, become a grave accent.
std::string replaceWords(const std::string& f)
{
    std::string out;
    const std::string low = lower(f);
    for (std::size_t i = 0; i < f.size();) {
        if (low.compare(i, 8, "apostrof") == 0) {
            out += '`';
            i += 8;
        } else if (low.compare(i, 5, "tilda") == 0) {
            out += '`';
            i += 5;
        } else {
            out += f[i++];
        }
    }
    return out;
}

// Every line end as CR LF.
std::string crlf(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += "\r\n";
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (s[i] == '\n') {
            out += "\r\n";
        } else {
            out += s[i];
        }
    }
    return out;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error)
{
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// A folder held open: the files are written in the folder that was checked, whatever is
// renamed around it afterwards.
class Folder {
public:
    // A folder of the user's own (created with mode 0700 when missing): a link, a folder of
    // someone else, or one that cannot be closed to others is refused.
    static Folder own(const fs::path& path)
    {
        std::error_code ec;
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) fail("nu se poate face dosarul", path, errno);
        Folder f(path, ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (::fstat(f.fd_, &st) != 0) fail("nu se poate citi dosarul", path, errno);
        if (st.st_uid != ::geteuid()) throw std::runtime_error("dosarul " + path.string() + " nu este al utilizatorului");
        if ((st.st_mode & 077) != 0 && ::fchmod(f.fd_, 0700) != 0) fail("nu se poate inchide dosarul", path, errno);
        return f;
    }

    // The folder an absolute command file names, as it is.
    static Folder given(const fs::path& path)
    {
        return Folder(path, ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }

    Folder(Folder&& o) noexcept : path_(std::move(o.path_)), fd_(o.fd_) { o.fd_ = -1; }
    Folder& operator=(Folder&& o) noexcept
    {
        std::swap(path_, o.path_);
        std::swap(fd_, o.fd_);
        return *this;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder()
    {
        if (fd_ >= 0) ::close(fd_);
    }

    const fs::path& path() const { return path_; }

    bool has(const std::string& name) const
    {
        struct stat st {};
        return ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }

    // Writes the lines, each followed by CR LF, into a new file of a name of its own, created
    // exclusively and never through a link, that then takes the name's place whole: a driver
    // watching the folder never reads half a file, and whatever stood at the name is replaced,
    // never written through.
    void save(const std::string& name, const std::vector<std::string>& lines, mode_t mode) const
    {
        std::string data;
        for (const auto& l : lines) data += l + "\r\n";
        std::random_device random;
        std::string tmp;
        int fd = -1;
        for (int attempt = 0; fd < 0; ++attempt) {
            tmp = "." + name + "." + std::to_string(random()) + std::to_string(random());
            fd = ::openat(fd_, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0 && (errno != EEXIST || attempt == 100)) fail("nu se poate scrie", path_ / name, errno);
        }
        int error = 0;
        for (std::size_t done = 0; error == 0 && done < data.size();) {
            const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n > 0) done += std::size_t(n);
            else if (n == 0) error = EIO;
            else if (errno != EINTR) error = errno;
        }
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && ::renameat(fd_, tmp.c_str(), fd_, name.c_str()) != 0) error = errno;
        if (error != 0) {
            ::unlinkat(fd_, tmp.c_str(), 0);
            fail("nu se poate scrie", path_ / name, error);
        }
    }

private:
    Folder(fs::path path, int fd) : path_(std::move(path)), fd_(fd)
    {
        if (fd_ < 0) fail("dosarul nu poate fi folosit:", path_, errno);
    }

    fs::path path_;
    int fd_ = -1;
};

// A relative name without "..": it stays inside the folder it is taken in.
bool staysInside(const fs::path& p)
{
    if (p.is_absolute() || p.empty()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Drivers that run on after their call (the template said not to wait): their plumbing stays
// until they end, so their output never meets a closed pipe.
std::vector<std::unique_ptr<TKelmarRedirect>>& runningDrivers()
{
    static std::vector<std::unique_ptr<TKelmarRedirect>> running;
    return running;
}

// One call of Print, from its template's layout to the commands sent.
class ReceiptCall {
public:
    ReceiptCall(const std::vector<rr::data::Dataset*>& datasets, fs::path folder, std::chrono::milliseconds step,
                std::function<void()> processMessages, std::function<void(const std::string&)> message)
        : datasets_(datasets), folder_(std::move(folder)), step_(step), processMessages_(std::move(processMessages)),
          message_(std::move(message))
    {
        formula_.resolver = [this](const FieldReference& r) { return resolve(r); };
    }

    void run(const pugi::xml_node& layout, bool duplicat, const std::vector<std::pair<bool, const char*>>& modes)
    {
        own_.emplace(Folder::own(folder_));
        commandFile_ = trimmed(layout.attribute("fisier_bon").value());
        if (!commandFile_.empty()) {
            const fs::path p(commandFile_);
            if (p.is_absolute()) {
                // a driver of its own watches that file: it keeps its path
                if (!p.has_filename()) throw std::runtime_error("fisier_bon fara nume: " + commandFile_);
                given_.emplace(Folder::given(p.parent_path()));
                commandName_ = p.filename().string();
            } else {
                if (p.has_parent_path() || !staysInside(p) || p == ".")
                    throw std::runtime_error("fisier_bon trebuie sa fie un nume de fisier: " + commandFile_);
                commandName_ = commandFile_;
            }
        }
        program_ = trimmed(layout.attribute("fisier_apelat").value());
        if (!program_.empty()) {
            const fs::path p(program_);
            if (!p.is_absolute() && !staysInside(p))
                throw std::runtime_error("fisier_apelat iese din dosarul programului: " + program_);
            driver_ = p.is_absolute() ? p : fs::absolute(fs::path(rr::installationDir()) / p);
        }
        params_ = splitArguments(layout.attribute("parametrii").value());
        std::string duplicate;
        if (duplicat && given(layout, "bon_duplicat")) duplicate = layout.attribute("bon_duplicat").value();
        if (layout.attribute("bon_duplicat_new_file") && strictBool(layout.attribute("bon_duplicat_new_file")) &&
            !blank(duplicate))
            duplicateFile_ = true;
        eroare_ = strictBool(layout.attribute("eroare"));

        bool modeCall = false;
        for (const auto& [set, attribute] : modes) modeCall = modeCall || set;
        if (modeCall) {
            for (const auto& [set, attribute] : modes) {
                if (!set || !given(layout, attribute)) continue;
                const auto r = evaluate(layout.attribute(attribute).value());
                if (r && !blank(*r)) dispatch(*r, false);
                break;
            }
        } else {
            for (pugi::xml_node item = layout.first_child(); item; item = item.next_sibling()) {
                if (item.type() != pugi::node_element) continue;
                if (given(item, "formula")) {
                    const bool repeated = item.attribute("repetitiv") && strictBool(item.attribute("repetitiv"));
                    if (repeated) repeatedLine(item.attribute("formula").value());
                    else if (const auto r = evaluate(item.attribute("formula").value())) dispatch(*r, false);
                } else if (!blank(duplicate)) {
                    duplicateLine(duplicate);
                }
            }
            if (!blank(duplicate)) duplicateLine(duplicate);
        }
        sendCommandFile();
    }

private:
    // Texts reach the register through decat_text; other fields are as they are.
    std::vector<TCalcItem> resolve(const FieldReference& r)
    {
        return referenceValues(datasets_, r, [](const rr::data::Field& f) {
            if (f.type() != rr::data::FieldType::Text) return fieldValue(f);
            return f.isNull() ? TCalcItem{} : TCalcItem::text(TCasieru::decat_text(f.asString()));
        });
    }

    // The result of a formula, or nothing when the evaluator does not take it (the message
    // says which). A failure of the computation ends the call.
    std::optional<std::string> evaluate(const std::string& text)
    {
        vars_.collect(text);
        const std::string f = replaceWords(text);
        if (!formula_.Test(f)) {
            message_(" Formula << " + shownFormula(f) + " >> este gresita !!");
            return std::nullopt;
        }
        std::string result = formula_.ComputeStr(f, int(vars_.names.size()), vars_.names, vars_.values);
        try {
            vars_.readBack(formula_);
        } catch (const std::exception&) {
            // a variable that cannot be read back keeps its value
        }
        return result;
    }

    // A line repeated once per record of the detail queries (the open queries whose tag is
    // 0); the others keep their record. No line comes of an empty detail query, and without
    // any detail query the line is given once.
    void repeatedLine(const std::string& f)
    {
        std::vector<rr::data::Dataset*> details;
        for (auto* ds : datasets_) {
            if (!ds->active()) continue;
            ds->first();
            if (ds->tag == 0) details.push_back(ds);
        }
        for (auto* ds : details)
            if (ds->eof()) return;
        for (;;) {
            if (const auto r = evaluate(f)) dispatch(*r, false);
            if (details.empty()) return;
            bool end = false;
            for (auto* ds : details) {
                ds->next();
                end = end || ds->eof();
            }
            if (end) return;
        }
    }

    void duplicateLine(std::string& duplicate)
    {
        const std::string f = duplicate;
        duplicate.clear();
        if (const auto r = evaluate(f)) dispatch(*r, true);
    }

    void dispatch(const std::string& r, bool fromDuplicate)
    {
        if (!commandFile_.empty()) {
            if (!blank(r)) (fromDuplicate && duplicateFile_ ? duplicateLines_ : lines_).push_back(crlf(r));
            return;
        }
        if (driverThere()) startAndWait(withFirst(params_, "%p", r), 0, false);
    }

    void sendCommandFile()
    {
        if (commandFile_.empty() || lines_.empty()) return;
        // A file in the user's own folder is for the user's eyes; one an outside driver
        // watches is written as any file of the user is.
        const Folder& folder = given_ ? *given_ : *own_;
        const mode_t mode = given_ ? 0666 : 0600;
        folder.save(commandName_, lines_, mode);
        const auto args = withFirst(params_, "%f", commandFile_);
        const bool duplicateToSend = duplicateFile_ && !duplicateLines_.empty();
        if (driverThere()) {
            startAndWait(args, 3000, true);
            if (duplicateToSend) {
                folder.save(commandName_, duplicateLines_, mode);
                startAndWait(args, 3000, true);
            }
        } else if (duplicateToSend) {
            // A driver of its own takes the file from the folder; the duplicate follows once it
            // has. A file still there after a minute is the receipt the driver has not taken:
            // it stays, and the call is reported as not printed whole.
            for (int i = 0; i < 600 && folder.has(commandName_); ++i) pause(true);
            if (folder.has(commandName_)) throw std::runtime_error("bonul nu a fost preluat");
            folder.save(commandName_, duplicateLines_, mode);
        }
    }

    bool driverThere() const
    {
        std::error_code ec;
        return !driver_.empty() && fs::is_regular_file(driver_, ec);
    }

    // Starts the driver and waits while it runs (unless the template says not to), at most
    // maxSteps steps (0: no limit).
    void startAndWait(const std::vector<std::string>& args, int maxSteps, bool withMessages)
    {
        std::erase_if(runningDrivers(), [](const auto& r) { return !r->IsAlive(); });
        auto runner = std::make_unique<TKelmarRedirect>();
        runner->WorkingDirectory = own_->path().string();
        runner->OnReadFromPipe = [](ReadFromStdout*, std::string_view) {};
        if (!runner->StartProcess(driver_.string(), args)) return;
        for (int i = 0; !eroare_ && runner->IsAlive() && (maxSteps == 0 || i < maxSteps); ++i) pause(withMessages);
        if (runner->IsAlive()) runningDrivers().push_back(std::move(runner));
    }

    void pause(bool withMessages)
    {
        if (withMessages && processMessages_) processMessages_();
        std::this_thread::sleep_for(step_);
    }

    const std::vector<rr::data::Dataset*>& datasets_;
    fs::path folder_;
    std::chrono::milliseconds step_;
    std::function<void()> processMessages_;
    std::function<void(const std::string&)> message_;

    TFormula formula_;
    FormulaVariables vars_;
    std::optional<Folder> own_, given_;
    std::string commandFile_, commandName_, program_;
    fs::path driver_;
    std::vector<std::string> params_;
    bool eroare_ = false;
    bool duplicateFile_ = false;
    std::vector<std::string> lines_, duplicateLines_;
};

} // namespace

fs::path TCasieru::defaultCommandFolder()
{
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') {
        struct stat st {};
        if (::lstat(run, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
            return fs::path(run) / "riradur-bon";
    }
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return fs::path(cache) / "riradur" / "bon";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / ".cache" / "riradur" / "bon";
    // Without a home: a folder named for the user in the temporary folder; one that someone
    // else has made there under that name is refused when it is opened.
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return tmp / ("riradur-bon-" + std::to_string(::geteuid()));
}

void TCasieru::message(const std::string& text) const
{
    if (OnShowMessageX) OnShowMessageX(text);
    else rr::dialogs().information(text);
}

std::string TCasieru::decat_text(const std::string& text)
{
    static const std::string kept = " .,-+:%/(){}[]<>?!\"_";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              kept.find(char(c)) != std::string::npos;
            out += keep ? char(c) : '_';
            ++i;
            continue;
        }
        // one "_" for a whole UTF-8 sequence; a byte that begins none counts alone
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + len > text.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
        out += '_';
        i += len;
    }
    return out;
}

void TCasieru::Print()
{
    const std::vector<rr::data::Dataset*> datasets = readOnlyQueries(DataModule);
    pugi::xml_document doc;
    if (XMLDataFile.empty() || !doc.load_file(XMLDataFile.c_str())) {
        message("Nu exista fisierul " + XMLDataFile);
        return;
    }
    const std::vector<std::pair<bool, const char*>> modes{
        {sold, "sold_in_casa"}, {plati, "plati_din_casa"}, {raportX, "raport_x"}, {raportZ, "raport_z"}};
    const bool duplicate = duplicat;
    sold = plati = duplicat = raportX = raportZ = false;

    const fs::path folder = commandFolder.empty() ? defaultCommandFolder() : commandFolder;
    auto pump = processMessages;
    if (!pump)
        pump = [] {
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
        };
    try {
        ReceiptCall call(datasets, folder, waitStep, pump, [this](const std::string& m) { message(m); });
        call.run(implicitLayout(doc), duplicate, modes);
    } catch (const std::exception&) {
        message("Documentul nu este tiparit in intregime");
    }
}

} // namespace rr::controls
