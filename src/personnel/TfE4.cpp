#include "personnel/TfE4.h"

#include "ui_TfE4.h"
#include "ui_TfSelE4.h"

#include "controls/DbControls.h"
#include "controls/FieldDataLink.h"
#include "controls/VeskoGrid.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <QHeaderView>

#include <string>
#include <QKeyEvent>

namespace rr::personnel {

using rr::data::Value;

TfE4::TfE4(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.qe4, "fE4", "qe4", parent), ui_(std::make_unique<Ui::TfE4>()),
      rowLink_(std::make_unique<rr::controls::FieldDataLink>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sqe4, {{"identificator", "Identificator", 220},
                                       {"cnp_ctr", "CNP contract bursa", 150},
                                       {"den", "Entitati nonprofit / unitati de cult", 300}});
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
    };
    for (const Bound& b : {Bound{ui_->identificator, "identificator"}, Bound{ui_->cota, "cota"},
                           Bound{ui_->cnp_ctr, "cnp_ctr"}, Bound{ui_->nr_ctr, "nr_ctr"}, Bound{ui_->den, "den"},
                           Bound{ui_->cui, "cui"}}) {
        b.edit->SetDataSource(&dm.sqe4);
        b.edit->SetDataField(b.field);
        b.edit->SetUpperCase(true);
    }
    ui_->este_ctr->SetDataSource(&dm.sqe4);
    ui_->este_ctr->SetDataField("este_ctr");
    connect(ui_->este_ctr, &QCheckBox::clicked, this, &TfE4::kindClicked);

    // The contract date: a date picker on data_ctr (an empty date shows blank).
    ui_->data_ctr->setMinimumDate(QDate(1900, 1, 1));
    ui_->data_ctr->setSpecialValueText(" ");
    rowLink_->setFieldName("data_ctr");
    rowLink_->setDataSource(&dm.sqe4);
    rowLink_->onDataChange = [this] {
        showDate();
        setPage();
    };
    rowLink_->onActiveChange = rowLink_->onDataChange;
    connect(ui_->data_ctr, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (writingDate_) return;
        auto f = rowLink_->field();
        if (!f || !rowLink_->editing()) return;
        writingDate_ = true;
        if (date == ui_->data_ctr->minimumDate())
            f->setNull();
        else
            f->setValue(Value(rr::data::Date{date.year(), date.month(), date.day()}));
        writingDate_ = false;
    });

    setupPattern(ui_->dbg, ui_->panel, ui_->identificator, "identificator");
    showDate();
    setPage();
}

TfE4::~TfE4() { rowLink_->setDataSource(nullptr); }

bool TfE4::ScholarshipPageShown() const { return ui_->pages->currentWidget() == ui_->panelx; }

rr::data::Date TfE4::firstOfWorkingMonth() { return {dm().anulCurent, dm().lunaCurenta, 1}; }

void TfE4::showDate()
{
    if (writingDate_) return;
    auto f = rowLink_->field();
    const bool set = f && !f->isNull();
    const auto d = set ? f->asDate() : rr::data::Date{};
    writingDate_ = true;
    ui_->data_ctr->setDate(set ? QDate(d.year, d.month, d.day) : ui_->data_ctr->minimumDate());
    writingDate_ = false;
}

void TfE4::setPage()
{
    auto& q = dm().qe4;
    const bool scholarship = q.active() && !q.isEmpty() && q.field("este_ctr").asBoolean();
    ui_->pages->setCurrentWidget(scholarship ? ui_->panelx : ui_->panely);
}

void TfE4::onShow()
{
    try {
        if (!dm().qe4.active()) dm().qe4.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    setPage();
}

void TfE4::afterEditStart(QAbstractButton*)
{
    auto& q = dm().qe4;
    if (q.state() != rr::data::DatasetState::Insert) return;
    q.field("identificator").setValue(Value(std::string()));
    q.field("cota").setValue(Value(kMaxRedirectedShare));
    q.field("data_ctr").setValue(Value(firstOfWorkingMonth()));
    q.field("este_ctr").setValue(Value(false));
    setPage();
}

void TfE4::kindClicked(bool scholarship)
{
    auto& q = dm().qe4;
    // Only a new row loses the fields of the other kind; a row being modified keeps them.
    if (q.state() == rr::data::DatasetState::Insert) {
        if (scholarship) {
            q.field("den").setNull();
            q.field("cui").setNull();
        } else {
            q.field("cnp_ctr").setNull();
            q.field("nr_ctr").setNull();
            q.field("data_ctr").setValue(Value(firstOfWorkingMonth()));
        }
    }
    setPage();
}

void TfE4::beforePost()
{
    auto f = dm().qe4.field("cota");
    const double share = f.isNull() ? 0.0 : f.asFloat();
    if (!(share > 0.0 && share <= kMaxRedirectedShare + 1e-9)) {
        rr::dialogs().warning(kShareOutOfRange);
        throw rr::data::Abort();
    }
}

std::optional<std::string> TfE4::deleteRefusal()
{
    auto& q = dm().qe4;
    if (!q.active() || q.isEmpty() || q.field("id").isNull()) return std::nullopt;
    const auto r = dm().db.execParams("select count(*) from " + dm().prefixSchema + "asigurat_e4_leg where ide4 = $1",
                                      {Value(q.field("id").asLargeInt())});
    if (r.rows() > 0 && std::stoll(r.value(0, 0).value_or("0")) > 0) return std::string(kBeneficiaryAllocated);
    return std::nullopt;
}

bool TfE4::fieldEnter(QWidget* field)
{
    if (field == ui_->cnp_ctr && !rr::CheckFiscalCode(ui_->cnp_ctr->text().toStdString()))
        rr::dialogs().warning("CNP eronat !!!");
    return true;
}

// ---------------------------------------------------------------- TfSelE4

TfSelE4::TfSelE4(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSelE4>())
{
    setObjectName("fSelE4");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sqe4, {{"identificator", "Identificator", 280}});
    ui_->dbg->horizontalHeader()->setVisible(false);
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, &TfSelE4::listKey);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnDblClick, this, &TfSelE4::choose);
}

TfSelE4::~TfSelE4() = default;

void TfSelE4::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    chosen_ = 0;
    try {
        auto& q = dm_.qe4;
        if (!q.active()) q.open();
        if (!q.isEmpty()) q.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfSelE4::choose()
{
    auto& q = dm_.qe4;
    if (!q.active() || q.isEmpty()) {
        chosen_ = 0;
        done(QDialog::Rejected);
        return;
    }
    chosen_ = q.field("id").asLargeInt();
    done(QDialog::Accepted);
}

void TfSelE4::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); break;
    case Qt::Key_Escape:
        chosen_ = 0;
        done(QDialog::Rejected);
        break;
    default: return;
    }
    event->accept();
}

void TfSelE4::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    listKey(event);
    if (!event->isAccepted()) BaseDialog::keyPressEvent(event);
}

} // namespace rr::personnel
