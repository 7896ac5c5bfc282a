#include "personnel/TfMinim.h"

#include "ui_TfMinim.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QTextBrowser>

namespace rr::personnel {

namespace {

// The whole part of salminim x tenths / 10 (the fraction dropped).
QString times(long long salminim, long long hundredths) { return QString::number(salminim * hundredths / 100); }

} // namespace

TfMinim::TfMinim(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfMinim>())
{
    setObjectName("fMinim");
    ui_->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    // The viewer's defaults: a light grey page, Times New Roman 10, Courier New fixed pitch.
    ui_->html->document()->setDefaultFont(QFont("Times New Roman", 10));
    ui_->html->document()->setDefaultStyleSheet("pre, code, tt { font-family: 'Courier New'; }");
    QPalette p = ui_->html->palette();
    p.setColor(QPalette::Base, QColor(0xE2, 0xE2, 0xE2));   // 14869218
    ui_->html->setPalette(p);
}

TfMinim::~TfMinim() = default;

QString TfMinim::Page(long long salminim)
{
    const QString s = QString::number(salminim);
    QString page;
    page += "<html><body><align=center><b>"
            "Coeficientii minimi de ierarhizare stabiliti in Contractul colectiv de munca la nivel national"
            "          pe anii 2007-2010: <br>";
    page += "<basefont style=\"Arial\" color=\"blue\" size=\"6\">";
    page += "<table border=\"4\" cellpadding=\"20\" bordercolor=\"maroon\" bordercolodark=\"red\"frame=box rules=rows>";
    page += "<tr><td>muncitori</td>"
            "<td>pers. administrativ incadrat in functii pt. care conditia de preg. este</td>"
            "<td>pers. de specialitate incadrat in functii pt. care condtia de preg. este </td>"
            "<td>pers. de specialitate incadrat in functii pt. care conditia. de preg. este cea de studii superioare=2"
            "<i>SalMinim=" + times(salminim, 200) + "</td></tr>";
    page += "<tr><td>necalificati=1<i>SalMinim=" + s + "</td>"
            "<td>liceala=1,2<i>SalMinim=" + times(salminim, 120) + "</td>"
            "<td>scoala de maistri=1,3<i>SalMinim=" + times(salminim, 130) + "</td>"
            "<td>&nbsp;</td></tr>";
    page += "<tr><td>calificati=1.2<i>SalMinim=" + times(salminim, 120) + "</td>"
            "<td>postliceala=1.25<i>SalMinim=" + times(salminim, 125) + "</td>"
            "<td>stud. superiore de scurta durata=1.5<i>SalMinim=" + times(salminim, 150) + "</td>"
            "<td>&nbsp;</td></tr>";
    page += "</table></body></html>";
    return page;
}

void TfMinim::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    long long salminim = 0;
    try {
        if (dm_.LocateCurrentParameters()) salminim = dm_.tParametrii.field("salminim").asDecimal().raw() / rr::Decimal::kOne;
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->html->setHtml(Page(salminim));
}

} // namespace rr::personnel
