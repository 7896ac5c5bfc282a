#include "ground/ui/RomanianTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QWidget>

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
    // The print dialog, its printer properties and its page setup.
    {"QPrintDialog", "Print", "Tiparire"},
    {"QPrintDialog", "&Print", "&Tipareste"},
    {"QPrintDialog", "&Options >>", "&Optiuni >>"},
    {"QPrintDialog", "&Options <<", "&Optiuni <<"},
    {"QPrintDialog", "Print to File (PDF)", "Tiparire in fisier (PDF)"},
    {"QPrintDialog", "Local file", "Fisier local"},
    {"QPrintDialog", "Write PDF file", "Scrie fisier PDF"},
    {"QPrintDialog", "Print To File ...", "Tiparire in fisier ..."},
    {"QPrintDialog", "All Pages", "Toate paginile"},
    {"QPrintDialog", "Odd Pages", "Paginile impare"},
    {"QPrintDialog", "Even Pages", "Paginile pare"},
    {"QPrintDialog", "Automatic", "Automat"},
    {"QPrintDialog", "OK", "OK"},
    {"QPrintDialog", "Print all", "Tipareste tot"},
    {"QPrintDialog", "Print selection", "Tipareste selectia"},
    {"QPrintDialog", "Print current page", "Tipareste pagina curenta"},
    {"QPrintDialog", "Print range", "Tipareste intervalul"},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     "Fisierul %1 nu poate fi scris.\nAlegeti alt nume de fisier."},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?", "%1 exista deja.\nDoriti sa-l suprascrieti?"},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     "%1 este un director.\nAlegeti alt nume de fisier."},
    {"QPrintDialog", "The 'From' value cannot be greater than the 'To' value.",
     "Valoarea 'De la' nu poate fi mai mare decat valoarea 'Pana la'."},
    {"QPrintDialog", "Invalid Pages Definition", "Pagini definite gresit"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and make "
     "sure ranges do not intersect with each other.",
     "%1 nu este scris corect. Folositi ',' intre intervale si pagini, '-' pentru un interval, iar intervalele sa nu "
     "se suprapuna."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Optiuni fata-verso in conflict"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Optiunile fata-verso sunt in conflict. Doriti sa le corectati?"},
    {"QPrintDialog", "Advanced Option Conflicts", "Optiuni avansate in conflict"},
    {"QPrintDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "Unele optiuni avansate sunt in conflict. Doriti sa le corectati?"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "De la stanga la dreapta, de sus in jos"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "De la stanga la dreapta, de jos in sus"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "De la dreapta la stanga, de jos in sus"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "De la dreapta la stanga, de sus in jos"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "De jos in sus, de la stanga la dreapta"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "De jos in sus, de la dreapta la stanga"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "De sus in jos, de la stanga la dreapta"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "De sus in jos, de la dreapta la stanga"},
    {"QPrintWidget", "Form", "Formular"},
    {"QPrintWidget", "Printer", "Imprimanta"},
    {"QPrintWidget", "&Name:", "&Nume:"},
    {"QPrintWidget", "P&roperties", "P&roprietati"},
    {"QPrintWidget", "Location:", "Locatie:"},
    {"QPrintWidget", "Preview", "Previzualizare"},
    {"QPrintWidget", "Type:", "Tip:"},
    {"QPrintWidget", "Output &file:", "&Fisier rezultat:"},
    {"QPrintSettingsOutput", "Form", "Formular"},
    {"QPrintSettingsOutput", "Print range", "Ce se tipareste"},
    {"QPrintSettingsOutput", "Print all", "Tot"},
    {"QPrintSettingsOutput", "Pages from", "Paginile de la"},
    {"QPrintSettingsOutput", "to", "la"},
    {"QPrintSettingsOutput", "Pages", "Paginile"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: "
     "3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Pagini sau intervale despartite prin virgula; un interval are doua numere despartite prin cratima. De exemplu "
     "3,5-7,9 tipareste paginile 3, 5, 6, 7 si 9."},
    {"QPrintSettingsOutput", "Current Page", "Pagina curenta"},
    {"QPrintSettingsOutput", "Selection", "Selectia"},
    {"QPrintSettingsOutput", "Page Set:", "Paginile:"},
    {"QPrintSettingsOutput", "Output Settings", "Tiparire"},
    {"QPrintSettingsOutput", "Copies:", "Exemplare:"},
    {"QPrintSettingsOutput", "Collate", "Exemplare intregi pe rand"},
    {"QPrintSettingsOutput", "Reverse", "In ordine inversa"},
    {"QPrintSettingsOutput", "Copies", "Exemplare"},
    {"QPrintSettingsOutput", "Color Mode", "Culori"},
    {"QPrintSettingsOutput", "Color", "Color"},
    {"QPrintSettingsOutput", "Grayscale", "Tonuri de gri"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Tiparire fata-verso"},
    {"QPrintSettingsOutput", "Off", "Nu"},
    {"QPrintSettingsOutput", "Long side binding", "Legare pe latura lunga"},
    {"QPrintSettingsOutput", "Short side binding", "Legare pe latura scurta"},
    {"QPrintSettingsOutput", "Options", "Optiuni"},
    {"QPrintPropertiesDialog", "Printer Properties", "Proprietatile imprimantei"},
    {"QPrintPropertiesDialog", "Job Options", "Optiunile lucrarii"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Optiuni avansate in conflict"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "Unele optiuni avansate sunt in conflict. Doriti sa le corectati?"},
    {"QPrintPropertiesWidget", "Form", "Formular"},
    {"QPrintPropertiesWidget", "Page", "Pagina"},
    {"QPrintPropertiesWidget", "Advanced", "Avansat"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Unele optiuni sunt in conflict. Corectati-le."},
    {"QPageSetupWidget", "Form", "Formular"},
    {"QPageSetupWidget", "Paper", "Hartie"},
    {"QPageSetupWidget", "Page size:", "Marimea paginii:"},
    {"QPageSetupWidget", "Width:", "Latime:"},
    {"QPageSetupWidget", "Height:", "Inaltime:"},
    {"QPageSetupWidget", "Paper source:", "Sursa hartiei:"},
    {"QPageSetupWidget", "Orientation", "Orientare"},
    {"QPageSetupWidget", "Portrait", "Portret"},
    {"QPageSetupWidget", "Landscape", "Vedere"},
    {"QPageSetupWidget", "Reverse landscape", "Vedere intoarsa"},
    {"QPageSetupWidget", "Reverse portrait", "Portret intors"},
    {"QPageSetupWidget", "Margins", "Margini"},
    {"QPageSetupWidget", "top margin", "marginea de sus"},
    {"QPageSetupWidget", "left margin", "marginea din stanga"},
    {"QPageSetupWidget", "right margin", "marginea din dreapta"},
    {"QPageSetupWidget", "bottom margin", "marginea de jos"},
    {"QPageSetupWidget", "Page Layout", "Asezarea in pagina"},
    {"QPageSetupWidget", "Page order:", "Ordinea paginilor:"},
    {"QPageSetupWidget", "Pages per sheet:", "Pagini pe foaie:"},
    {"QPageSetupWidget", "Millimeters (mm)", "Milimetri (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Toli (in)"},
    {"QPageSetupWidget", "Points (pt)", "Puncte (pt)"},
    {"QPageSetupWidget", "Custom", "Personalizat"},
    {"QCupsJobWidget", "Job", "Lucrare"},
    {"QCupsJobWidget", "Job Control", "Controlul lucrarii"},
    {"QCupsJobWidget", "Scheduled printing:", "Tiparire programata:"},
    {"QCupsJobWidget", "Billing information:", "Date de facturare:"},
    {"QCupsJobWidget", "Job priority:", "Prioritatea lucrarii:"},
    {"QCupsJobWidget", "Banner Pages", "Pagini de separare"},
    {"QCupsJobWidget", "End:", "La sfarsit:"},
    {"QCupsJobWidget", "Start:", "La inceput:"},
    {"QCupsJobWidget", "Print Immediately", "Tipareste imediat"},
    {"QCupsJobWidget", "Hold Indefinitely", "Tine in asteptare"},
    {"QCupsJobWidget", "Day (06:00 to 17:59)", "Ziua (06:00 - 17:59)"},
    {"QCupsJobWidget", "Night (18:00 to 05:59)", "Noaptea (18:00 - 05:59)"},
    {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Schimbul doi (16:00 - 23:59)"},
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Schimbul trei (00:00 - 07:59)"},
    {"QCupsJobWidget", "Weekend (Saturday to Sunday)", "Sfarsitul saptamanii (sambata - duminica)"},
    {"QCupsJobWidget", "Specific Time", "La ora data"},
    {"QCupsJobWidget", "None", "Fara"},
    {"QCupsJobWidget", "Standard", "Standard"},
    {"QCupsJobWidget", "Unclassified", "Neclasificat"},
    {"QCupsJobWidget", "Confidential", "Confidential"},
    {"QCupsJobWidget", "Classified", "Clasificat"},
    {"QCupsJobWidget", "Secret", "Secret"},
    {"QCupsJobWidget", "Top Secret", "Strict secret"},
    {"QPageSize", "Custom", "Personalizat"},
    {"QPageSize", "Letter / ANSI A", "Letter / ANSI A"},
    {"QPageSize", "Postcard", "Carte postala"},
    {"QPageSize", "Double Postcard", "Carte postala dubla"},
    // The colour dialog.
    {"QColorDialog", "Select Color", "Alegeti culoarea"},
    {"QColorDialog", "Hu&e:", "&Nuanta:"},
    {"QColorDialog", "&Sat:", "&Saturatie:"},
    {"QColorDialog", "&Val:", "&Valoare:"},
    {"QColorDialog", "&Red:", "&Rosu:"},
    {"QColorDialog", "&Green:", "V&erde:"},
    {"QColorDialog", "Bl&ue:", "&Albastru:"},
    {"QColorDialog", "A&lpha channel:", "&Transparenta:"},
    {"QColorDialog", "&HTML:", "&HTML:"},
    {"QColorDialog", "&Basic colors", "Culori de &baza"},
    {"QColorDialog", "&Custom colors", "&Culori proprii"},
    {"QColorDialog", "&Add to Custom Colors", "&Adauga la culorile proprii"},
    {"QColorDialog", "&Pick Screen Color", "&Ia culoarea de pe ecran"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "Cursorul la %1, %2\nEsc pentru renuntare"},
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
    const QString source = QString::fromUtf8(sourceText);
    const QString found = table().value(QString::fromLatin1(context) + QChar(u'\x1f') + source);
    if (!found.isEmpty()) return found;
    // The envelopes of the page sizes: "Envelope C5" is "Plic C5".
    if (qstrcmp(context, "QPageSize") == 0 && source.startsWith(QLatin1String("Envelope ")))
        return QStringLiteral("Plic ") + source.mid(9);
    return {};
}

void InstallRomanianTexts()
{
    static QPointer<QCoreApplication> installedOn;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installedOn == app) return;
    QCoreApplication::installTranslator(new RomanianQtTexts(app));
    installedOn = app;
}

void PrepareStandardDialog(QWidget& dialog)
{
    dialog.setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
}

} // namespace rr
