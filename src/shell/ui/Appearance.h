#pragma once
// The program's uniform look:
// - the background picture of the main window and the menu forms: the picture chosen in the
//   settings (the working state's fisierFundal), or "fundal.jpg" of the working folder when
//   that cannot be loaded; stretched to the window exactly when the working state's switch
//   Strech is on, else drawn at its own size from the top-left corner. When neither picture
//   loads the window shows its plain colour. The windows read the file again at every resize.
// - the common shape of the menu buttons, given once to every form's buttons at start-up.

#include <QPixmap>
#include <QString>

class QApplication;
class QColor;
class QLabel;
class QPainter;
class QRect;

namespace rr::data {
class Tdm;
}

namespace rr {

// The picture fallen back on, relative to the working folder.
inline constexpr const char* kFallbackBackground = "fundal.jpg";

// The picture file, else the fallback; a null pixmap when neither can be read.
QPixmap LoadBackgroundPicture(const QString& file);

// Puts the picture into the image (no automatic sizing, not transparent, stretched exactly
// when stretch is on). False when neither picture could be read: the image is emptied, so the
// window's plain colour shows.
bool LoadBackground(QLabel& image, const QString& file, bool stretch);
// The same with the working state's picture and stretch switch.
bool LoadBackground(QLabel& image, const rr::data::Tdm& dm);

// Paints a picture loaded with LoadBackgroundPicture into an area: stretched over it, or at its
// own size from its top-left corner on the plain colour; the plain colour alone for none.
void PaintBackground(QPainter& painter, const QRect& area, const QPixmap& picture, bool stretch,
                     const QColor& plain);

// Gives every menu button (TVeskoButton) of every top-level form the program's shape: no
// shadow across and 2 down, the hatched shadow, corners rounded 5 by 5, no border. Pending
// events are processed after each component and each form, so a splash keeps painting.
// Forms and buttons made later keep their own values.
void RestyleButtons(QApplication& application);

} // namespace rr
