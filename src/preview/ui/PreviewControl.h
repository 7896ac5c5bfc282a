#pragma once
// The page view of the banded preview: one prepared page at a time, at a zoom, with scroll
// bars that follow the thumb while it is dragged.

#include <QRectF>
#include <QScrollArea>

namespace rr::preview {

class PreparedReport;

class PreviewControl : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 10;    // percent
    static constexpr int kMaxZoom = 500;

    explicit PreviewControl(QWidget* parent = nullptr);

    // Shows page 1 of the pages (nullptr shows nothing); the pages must outlive the control's use.
    void setReport(const PreparedReport* report);
    const PreparedReport* report() const { return report_; }

    int pageNumber() const { return page_; }     // from 1; 0 without pages
    int pageCount() const;
    // A page outside 1..pageCount() is ignored; a new page shows from its top left corner.
    void setPageNumber(int page);

    int zoom() const { return zoom_; }
    // A zoom outside kMinZoom..kMaxZoom is ignored.
    void setZoom(int percent);
    // The zoom at which the page's width fills the view.
    void zoomToWidth();

    // Pixels per millimetre at the current zoom.
    double scale() const;

    // Marks a rectangle of a page (mm from the paper's corner) as found text: the page is
    // shown, the mark drawn over it and scrolled into view; clearMark() takes it away.
    void setMark(int page, const QRectF& mm);
    void clearMark();
    int markPage() const { return markPage_; }   // 0 without a mark

signals:
    void pageChanged(int page, int count);
    void zoomChanged(int percent);
    // A page was drawn on the screen.
    void pagePainted(int page);

private:
    class PageView;
    void relayout();

    const PreparedReport* report_ = nullptr;
    PageView* view_;
    int markPage_ = 0;
    QRectF mark_;
    int page_ = 0;
    int zoom_ = 100;
};

} // namespace rr::preview
