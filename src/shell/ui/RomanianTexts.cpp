#include "shell/ui/RomanianTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace rr {

namespace {

struct Text {
    const char* context;
    const char* source;
    const char* romanian;
};

// Context and source text as Qt asks for them (the disambiguation is not looked at).
const Text kTexts[] = {
    // Standard buttons (message boxes, button boxes, the file dialog's buttons).
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Salveaza"},
    {"QPlatformTheme", "Save All", "Salveaza tot"},
    {"QPlatformTheme", "Open", "Deschide"},
    {"QPlatformTheme", "&Yes", "&Da"},
    {"QPlatformTheme", "Yes to &All", "Da la &toate"},
    {"QPlatformTheme", "&No", "&Nu"},
    {"QPlatformTheme", "N&o to All", "N&u la toate"},
    {"QPlatformTheme", "Abort", "Abandoneaza"},
    {"QPlatformTheme", "Retry", "Reincearca"},
    {"QPlatformTheme", "Ignore", "Ignora"},
    {"QPlatformTheme", "Close", "Inchide"},
    {"QPlatformTheme", "Cancel", "Anuleaza"},
    {"QPlatformTheme", "Discard", "Renunta"},
    {"QPlatformTheme", "Don't Save", "Nu salva"},
    {"QPlatformTheme", "Help", "Ajutor"},
    {"QPlatformTheme", "Apply", "Aplica"},
    {"QPlatformTheme", "Reset", "Reseteaza"},
    {"QPlatformTheme", "Restore Defaults", "Valori implicite"},
    {"QMessageBox", "Show Details...", "Arata detaliile..."},
    {"QMessageBox", "Hide Details...", "Ascunde detaliile..."},
    {"QMessageBox", "OK", "OK"},
    // The file dialog.
    {"QFileDialog", "Look in:", "Cauta in:"},
    {"QFileDialog", "Back", "Inapoi"},
    {"QFileDialog", "Forward", "Inainte"},
    {"QFileDialog", "Parent Directory", "Directorul parinte"},
    {"QFileDialog", "Create New Folder", "Director nou"},
    {"QFileDialog", "Create a New Folder", "Creeaza un director nou"},
    {"QFileDialog", "List View", "Lista"},
    {"QFileDialog", "Detail View", "Detalii"},
    {"QFileDialog", "Change to list view mode", "Afisare ca lista"},
    {"QFileDialog", "Change to detail view mode", "Afisare cu detalii"},
    {"QFileDialog", "Go back", "Inapoi"},
    {"QFileDialog", "Go forward", "Inainte"},
    {"QFileDialog", "Go to the parent directory", "La directorul parinte"},
    {"QFileDialog", "List of places and bookmarks", "Locuri si semne de carte"},
    {"QFileDialog", "Sidebar", "Bara laterala"},
    {"QFileDialog", "File &name:", "&Nume fisier:"},
    {"QFileDialog", "File name", "Nume fisier"},
    {"QFileDialog", "Files of type:", "Fisiere de tipul:"},
    {"QFileDialog", "Directory:", "Director:"},
    {"QFileDialog", "&Choose", "&Alege"},
    {"QFileDialog", "&Open", "&Deschide"},
    {"QFileDialog", "&Save", "&Salveaza"},
    {"QFileDialog", "Open", "Deschide"},
    {"QFileDialog", "Save As", "Salvare ca"},
    {"QFileDialog", "Find Directory", "Alegeti directorul"},
    {"QFileDialog", "&Rename", "&Redenumeste"},
    {"QFileDialog", "&Delete", "&Sterge"},
    {"QFileDialog", "Show &hidden files", "Arata fisierele &ascunse"},
    {"QFileDialog", "&New Folder", "Director &nou"},
    {"QFileDialog", "New Folder", "Director nou"},
    {"QFileDialog", "All Files (*)", "Toate fisierele (*)"},
    {"QFileDialog", "All files (*)", "Toate fisierele (*)"},
    {"QFileDialog", "Directories", "Directoare"},
    {"QFileDialog", "Directory", "Director"},
    {"QFileDialog", "Files", "Fisiere"},
    {"QFileDialog", "Show ", "Arata "},
    {"QFileDialog", "Recent Places", "Locuri recente"},
    {"QFileDialog", "My Computer", "Calculatorul meu"},
    {"QFileDialog", "Drive", "Unitate"},
    {"QFileDialog", "File", "Fisier"},
    {"QFileDialog", "File Folder", "Director"},
    {"QFileDialog", "Folder", "Director"},
    {"QFileDialog", "Alias", "Alias"},
    {"QFileDialog", "Shortcut", "Scurtatura"},
    {"QFileDialog", "Unknown", "Necunoscut"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 exista deja.\nDoriti sa-l inlocuiti?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFisierul nu exista.\nVerificati numele fisierului."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nDirectorul nu exista.\nVerificati numele directorului."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' este protejat la scriere.\nDoriti totusi sa-l stergeti?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Doriti stergerea '%1'?"},
    {"QFileDialog", "Could not delete directory.", "Directorul nu poate fi sters."},
    {"QFileDialog", "Invalid filename", "Nume de fisier gresit"},
    {"QFileSystemModel", "Name", "Nume"},
    {"QFileSystemModel", "Size", "Marime"},
    {"QFileSystemModel", "Type", "Tip"},
    {"QFileSystemModel", "Kind", "Tip"},
    {"QFileSystemModel", "Date Modified", "Data modificarii"},
    {"QFileSystemModel", "Computer", "Calculator"},
    {"QFileSystemModel", "My Computer", "Calculatorul meu"},
    {"QFileSystemModel", "Invalid filename", "Nume de fisier gresit"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks.",
     "<b>Numele \"%1\" nu poate fi folosit.</b><p>Incercati alt nume, mai scurt sau fara semne de punctuatie."},
    {"QAbstractFileIconProvider", "Drive", "Unitate"},
    {"QAbstractFileIconProvider", "Folder", "Director"},
    {"QAbstractFileIconProvider", "File", "Fisier"},
    {"QAbstractFileIconProvider", "%1 File", "Fisier %1"},
    {"QAbstractFileIconProvider", "Shortcut", "Scurtatura"},
    {"QAbstractFileIconProvider", "Alias", "Alias"},
    {"QAbstractFileIconProvider", "Unknown", "Necunoscut"},
    {"QFileSystemModel", "%1 File", "Fisier %1"},
    {"QFileSystemModel", "File Folder", "Director"},
    {"QFileSystemModel", "Folder", "Director"},
    {"QFileSystemModel", "Drive", "Unitate"},
    {"QFileSystemModel", "File", "Fisier"},
    // The edit menus of text fields.
    {"QLineEdit", "&Undo", "&Anuleaza modificarea"},
    {"QLineEdit", "&Redo", "&Reface"},
    {"QLineEdit", "Cu&t", "&Taie"},
    {"QLineEdit", "&Copy", "&Copiaza"},
    {"QLineEdit", "&Paste", "&Lipeste"},
    {"QLineEdit", "Delete", "Sterge"},
    {"QLineEdit", "Select All", "Selecteaza tot"},
    {"QWidgetTextControl", "&Undo", "&Anuleaza modificarea"},
    {"QWidgetTextControl", "&Redo", "&Reface"},
    {"QWidgetTextControl", "Cu&t", "&Taie"},
    {"QWidgetTextControl", "&Copy", "&Copiaza"},
    {"QWidgetTextControl", "Copy &Link Location", "Copiaza &legatura"},
    {"QWidgetTextControl", "&Paste", "&Lipeste"},
    {"QWidgetTextControl", "Delete", "Sterge"},
    {"QWidgetTextControl", "Select All", "Selecteaza tot"},
};

const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        for (const Text& x : kTexts)
            h.insert(QString::fromLatin1(x.context) + QChar(u'\x1f') + QString::fromUtf8(x.source), QString::fromUtf8(x.romanian));
        return h;
    }();
    return t;
}

} // namespace

QString RomanianQtTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText) return {};
    return table().value(QString::fromLatin1(context) + QChar(u'\x1f') + QString::fromUtf8(sourceText));
}

void InstallRomanianTexts()
{
    static QPointer<QCoreApplication> installedOn;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installedOn == app) return;
    QCoreApplication::installTranslator(new RomanianQtTexts(app));
    installedOn = app;
}

} // namespace rr
