#include "personnel/TfPersoaneDeclaratie.h"

#include "data/Tdm.h"
#include "personnel/Declarations.h"
#include "personnel/DocumentFlow.h"
#include "ground/Dialogs.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QBoxLayout>
#include <QDate>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace rr::personnel {

TfPersoaneDeclaratie::TfPersoaneDeclaratie(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fPersoaneDeclaratie");
    setWindowTitle("Persoane declaratie");
    resize(420, 460);
    dataFolder = std::filesystem::path(dm_.installationFolder) / "data";
    auto* layout = new QVBoxLayout(this);
    persoane = new QListWidget(this);
    persoane->setObjectName("persoane");
    persoane->installEventFilter(this);
    layout->addWidget(persoane, 1);
    auto* buttons = new QHBoxLayout;
    listeaza = new QPushButton("Listeaza !", this);
    inchide = new QPushButton("Inchide", this);
    for (QPushButton* b : {listeaza, inchide}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(listeaza, &QPushButton::clicked, this, [this] { Listeaza(); });
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);
}

void TfPersoaneDeclaratie::Load(std::vector<documents::Row> people)
{
    people_ = std::move(people);
    persoane->clear();
    for (const documents::Row& p : people_) {
        auto* item = new QListWidgetItem(QString::fromStdString(p["nume"] + " " + p["prenume"]), persoane);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (persoane->count() > 0) persoane->setCurrentRow(0);
}

void TfPersoaneDeclaratie::invert()
{
    for (int i = 0; i < persoane->count(); ++i) {
        QListWidgetItem* it = persoane->item(i);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

bool TfPersoaneDeclaratie::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == persoane && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Asterisk && (k->modifiers() & Qt::KeypadModifier)) {
            invert();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfPersoaneDeclaratie::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Asterisk && (event->modifiers() & Qt::KeypadModifier)) {
        invert();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

int TfPersoaneDeclaratie::Listeaza()
{
    std::vector<size_t> ticked;
    for (int i = 0; i < persoane->count() && i < int(people_.size()); ++i)
        if (persoane->item(i)->checkState() == Qt::Checked) ticked.push_back(size_t(i));
    if (ticked.empty()) return 0;
    // The template is looked for before the first declaration, not half-way.
    const std::filesystem::path file = dataFolder / declarations::kTemplate;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        rr::dialogs().error("Nu se poate deschide fisierul " + file.string());
        return 0;
    }
    const documents::Row company = documents::Row::current(dm_.tMonitor);
    const std::string today = documents::DateText(QDate::currentDate().toString("yyyy-MM-dd").toStdString());
    int printed = 0;
    for (size_t i : ticked) {
        const documents::Row& p = people_[i];
        bool ok = BaseDialog::Guard([&] {
            std::optional<std::string> locality;
            if (!p["idlocalitate"].empty()) {
                rr::data::Result r = dm_.db.execParams("select nume from " +
                                                           documents::QualifiedTable(dm_.db, dm_.prefixSchema, "localitati") +
                                                           " where id = $1::integer",
                                                       {p["idlocalitate"]});
                if (r.rows() > 0) locality = r.value(0, 0).value_or("");
            }
            const std::string text = documents::FillTemplate(
                dataFolder, declarations::DeclarationFill(p, declarations::DeclarationAddress(p, locality), dm_.lunaCurenta,
                                                          dm_.anulCurent, today));
            if (PrintDocument(text, kCertificateWorkingFile, company, false)) ++printed;
        });
        if (!ok) break;
    }
    return printed;
}

void OpenDeclarations(rr::data::Tdm& dm, TfPersoaneDeclaratie& window)
{
    std::vector<documents::Row> people;
    if (!BaseDialog::Guard([&] { people = declarations::PeopleOfTheMonth(dm.db, dm.prefixSchema, dm.lunaCurenta, dm.anulCurent); }))
        return;
    if (people.empty()) {
        rr::dialogs().information(declarations::kNobody);
        return;
    }
    window.Load(std::move(people));
    ShowFormModal(window);
}

} // namespace rr::personnel
