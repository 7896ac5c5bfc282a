#include "preview/ui/PreviewControl.h"

#include "preview/ReportRenderer.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace rr::preview {

namespace {
constexpr int kMargin = 12;   // pixels around the page
}

class PreviewControl::PageView : public QWidget {
public:
    explicit PageView(PreviewControl* owner) : QWidget(owner), owner_(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(224, 224, 224));
        const PreparedReport* r = owner_->report_;
        if (!r || owner_->page_ < 1 || owner_->page_ > r->pageCount()) return;
        const double s = owner_->scale();
        const QRectF paper(kMargin, kMargin, r->page.width() * s, r->page.height() * s);
        p.fillRect(paper, Qt::white);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(paper.adjusted(-1, -1, 0, 0));
        renderPage(p, *r, owner_->page_ - 1, s, paper.topLeft());
        if (owner_->markPage_ == owner_->page_) {
            const QRectF& m = owner_->mark_;
            const QRectF mark(paper.x() + m.x() * s, paper.y() + m.y() * s, m.width() * s, m.height() * s);
            p.fillRect(mark, QColor(255, 190, 0, 90));
            p.setPen(QPen(QColor(220, 120, 0), 2));
            p.drawRect(mark);
        }
        emit owner_->pagePainted(owner_->page_);
    }

private:
    PreviewControl* owner_;
};

PreviewControl::PreviewControl(QWidget* parent) : QScrollArea(parent), view_(new PageView(this))
{
    setWidget(view_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    setBackgroundRole(QPalette::Dark);
}

int PreviewControl::pageCount() const { return report_ ? report_->pageCount() : 0; }

double PreviewControl::scale() const { return zoom_ / 100.0 * logicalDpiX() / 25.4; }

void PreviewControl::setReport(const PreparedReport* report)
{
    report_ = report;
    markPage_ = 0;
    page_ = report_ && report_->pageCount() > 0 ? 1 : 0;
    relayout();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    emit pageChanged(page_, pageCount());
}

void PreviewControl::setPageNumber(int page)
{
    if (page < 1 || page > pageCount() || page == page_) return;
    page_ = page;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    view_->update();
    emit pageChanged(page_, pageCount());
}

void PreviewControl::setZoom(int percent)
{
    if (percent < kMinZoom || percent > kMaxZoom) return;
    zoom_ = percent;
    relayout();
    emit zoomChanged(zoom_);
}

void PreviewControl::zoomToWidth()
{
    if (!report_) return;
    const double pagePx = report_->page.width() * logicalDpiX() / 25.4;
    const int available = viewport()->width() - 2 * kMargin - verticalScrollBar()->sizeHint().width();
    if (pagePx <= 0 || available <= 0) return;
    const int z = int(std::floor(available / pagePx * 100));
    setZoom(std::clamp(z, kMinZoom, kMaxZoom));
}

void PreviewControl::setMark(int page, const QRectF& mm)
{
    if (page < 1 || page > pageCount()) return;
    setPageNumber(page);
    markPage_ = page;
    mark_ = mm;
    const double s = scale();
    ensureVisible(int(kMargin + mm.center().x() * s), int(kMargin + mm.center().y() * s),
                  int(mm.width() * s / 2) + kMargin, int(mm.height() * s / 2) + kMargin);
    view_->update();
}

void PreviewControl::clearMark()
{
    if (!markPage_) return;
    markPage_ = 0;
    view_->update();
}

void PreviewControl::relayout()
{
    if (!report_) {
        view_->resize(0, 0);
        return;
    }
    const double s = scale();
    view_->resize(int(std::ceil(report_->page.width() * s)) + 2 * kMargin,
                  int(std::ceil(report_->page.height() * s)) + 2 * kMargin);
    view_->update();
}

} // namespace rr::preview
