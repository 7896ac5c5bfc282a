#pragma once
// The receipt printer: drives a fiscal cash register through the register's own driver
// program. From an XML template it composes the register's commands (the receipt lines, a
// duplicate receipt, the cash balance, payments out of the till, the X and Z reports) out of
// formulas over the fields of a data module's read-only queries, and either writes them to a
// command file and starts the driver on it, or starts the driver once per command with the
// command as a parameter. The commands' syntax is the driver's, which the templates carry.
//
// The template: the root's first child whose attribute "implicit" is true is used. Its
// attributes: fisier_bon (the command file; blank: each command goes as a parameter),
// fisier_apelat (the driver program), parametrii (its parameters: "%f" stands for the command
// file, "%p" for one command), eroare (required boolean: true = do not wait for the driver),
// bon_duplicat (formula of the duplicate receipt, used with `duplicat`),
// bon_duplicat_new_file (the duplicate goes into a second command file, after the driver has
// taken the first), sold_in_casa, plati_din_casa, raport_x, raport_z (formulas of the mode
// commands). Its children are receipt lines: formula, and repetitiv (true: once per record of
// the detail queries, the queries whose tag is 0; queries with another tag keep their record).
//
// Where the files are. A driver named by an absolute path is that file; a relative name is
// taken in the installation folder (rr::installationDir()) and may not climb out of it with
// "..". No other folder is looked in, neither the temporary folder nor the current folder nor
// the search path. A relative command file is a plain file name in the user's own command
// folder (commandFolder), which is the driver's working folder too; an absolute fisier_bon,
// which a driver of its own watches, keeps its path. A command file is written into a new file
// created exclusively beside it (O_CREAT | O_EXCL, never through a link) that then takes its
// name whole, so a driver never reads half a file and a link placed at the name is replaced,
// never written through.
//
// The parameter line is split into arguments (double quotes group words) before "%f" and
// "%p" are replaced, so a command always reaches the driver as one argument, whatever it
// holds; no shell ever reads it.
//
// Formulas (see Formula.h) see fields as values: the texts filtered through decat_text, the
// other fields as they are. The words "apostrof" and "tilda" (any case) in a formula stand
// for a grave accent.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace rr::data {
class DataModule;
}

namespace rr::controls {

class TCasieru {
public:
    TCasieru() = default;

    std::string XMLDataFile;
    rr::data::DataModule* DataModule = nullptr;
    // The mode of the next call; Print clears them once it has read its template.
    bool sold = false;
    bool plati = false;
    bool duplicat = false;
    bool raportX = false;
    bool raportZ = false;
    // Receives every message instead of a message box.
    std::function<void(const std::string& Mesaj)> OnShowMessageX;

    // Sends the commands of one call: the receipt, or the command of the mode set.
    void Print();

    // The text with every character that is not an ASCII letter, a digit, a blank or one of
    // . , - + : % / ( ) { } [ ] < > ? ! " _ replaced by "_" (one "_" per character, so a
    // letter with a diacritic gives one).
    static std::string decat_text(const std::string& text);

    // The folder of the relative command files, where the driver starts (default:
    // defaultCommandFolder()). It is made, with mode 0700, when missing; one that is a link or
    // not the user's own ends the call as not printed, one the user owns but others may enter
    // is closed to them (mode 0700) first.
    std::filesystem::path commandFolder;
    // The user's own folder for command files: riradur-bon in the session's runtime folder
    // (XDG_RUNTIME_DIR) when that is the user's and closed to others, else riradur/bon in the
    // user's cache folder (XDG_CACHE_HOME, or .cache in the home folder), else
    // riradur-bon-<uid> in the temporary folder.
    static std::filesystem::path defaultCommandFolder();
    // One step of the waits for the driver, and what runs between steps while waiting after
    // a command file (default: the application's pending events, when there is an
    // application).
    std::chrono::milliseconds waitStep{100};
    std::function<void()> processMessages;

private:
    void message(const std::string& text) const;
};

} // namespace rr::controls
