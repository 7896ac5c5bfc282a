#pragma once
// Tbzip2 decompresses a bzip2 stream from one device into another (the backups of the
// older format are bzip2-compressed dumps), showing a small window with a progress bar
// meanwhile; the application keeps painting between the library's calls.
//
// Use: create it with the form as owner, set Culoare to the dialog colour, call Decompress,
// destroy it. Decompress throws Bzip2Error for data that are not a whole bzip2 stream; the
// restore then tells the user the backup is damaged.
//
// Compress makes such a file (block size BlockSize), the whole stream to its end.
//
// The window parts (forma, pan, pb, lb) belong to the owner, as the form's other
// controls do; the component frees them when it is destroyed, which closes the window.

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>

class QIODevice;

namespace rr::controls {

class Tbzip2 : public QObject {
    Q_OBJECT
    Q_PROPERTY(int BlockSize READ BlockSize WRITE SetBlockSize)
    Q_PROPERTY(int BufferSize READ BufferSize WRITE SetBufferSize)
    Q_PROPERTY(QColor Culoare READ Culoare WRITE SetCuloare)

public:
    explicit Tbzip2(QWidget* owner = nullptr);
    ~Tbzip2() override;

    // 1 to 9 (units of 100000 bytes); other values are ignored.
    int BlockSize() const { return blockSize_; }
    void SetBlockSize(int v);
    // 1 to 4096 KiB for each of the two work buffers; other values are ignored.
    int BufferSize() const { return bufferSize_; }
    void SetBufferSize(int v);
    QColor Culoare() const { return culoare_; }
    void SetCuloare(const QColor& c) { culoare_ = c; }

    // The whole bzip2 stream of the source, from its beginning, into the destination at its
    // current position. The window stays shown until the component is destroyed.
    void Decompress(QIODevice& source, QIODevice& destination);
    void Compress(QIODevice& source, QIODevice& destination);

    QWidget* forma() const { return forma_; }
    QFrame* pan() const { return pan_; }
    QProgressBar* pb() const { return pb_; }
    QLabel* lb() const { return lb_; }

private:
    void showWindow(const QString& text);
    void showProgress(qint64 position, qint64 size);

    int blockSize_ = 1;
    int bufferSize_ = 32;
    QColor culoare_ = Qt::black;
    QPointer<QWidget> owner_;
    QPointer<QWidget> forma_;
    QPointer<QFrame> pan_;
    QPointer<QProgressBar> pb_;
    QPointer<QLabel> lb_;
};

} // namespace rr::controls
