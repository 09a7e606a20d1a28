/*
 * Judges a widget by a picture of itself: it is grabbed onto a white ground and single pixels, or
 * a whole resource picture, are compared with what the shared look asks for. drawnInSharedLook
 * picks the check for a look, and each check hands back the first fault it meets or an empty text.
 * childInSharedLook puts a shown window and a saved screenshot in front of that, and
 * rowInSharedLook feeds it from the current row of a test table. The font is read from the widget
 * and not from the picture, so the widget must be polished before it is asked.
 */
#include "testutil/lookchecks.h"

#include "common/constants.h"
#include "testutil/testutil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

namespace testutil {

namespace {

QString colourText(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The family the style sheets name, and the 14-pixel size of the shared buttons and boxes.
QString fontFault(QWidget *widget, bool sizeToo)
{
    // Callers polish the widget first, either through shotOf or directly; before that the font may
    // still lack what the style sheet sets.
    const QFont font = widget->font();
    if (font.family() != FONT_FAMILY)
        return QStringLiteral("%1: font \"%2\", not the shared \"%3\"").arg(widget->objectName(), font.family(), FONT_FAMILY);
    // pixelSize() is -1 for a font set in points, so such a font fails here even if it looks as
    // large. That is why the message gives the point size too.
    if (sizeToo && font.pixelSize() != 14)
        return QStringLiteral("%1: font of %2 px (%3 pt), not 14 px")
            .arg(widget->objectName())
            .arg(font.pixelSize())
            .arg(font.pointSizeF());
    return QString();
}

bool near(QRgb a, QRgb b)
{
    // Each channel may be off by 10, which absorbs rounding in the blending: 142 matches 133 to
    // 152 but not 153. The channels are judged one by one, so a large error in one is not evened
    // out by the others.
    return qAbs(qRed(a) - qRed(b)) <= 10 && qAbs(qGreen(a) - qGreen(b)) <= 10 && qAbs(qBlue(a) - qBlue(b)) <= 10;
}

// Whether `picture`, laid over `background`, stands in `shot` with its top-left corner within
// two pixels of `at`.
bool pictureNear(const QImage &shot, const QImage &picture, const QPoint &at, QRgb background)
{
    const QImage pic = picture.convertToFormat(QImage::Format_ARGB32);
    if (pic.isNull())
        return false; // the program's resources are not loaded
    // Tries 25 positions, since the style's own rounding can move a picture by a pixel or so. One
    // position has to match in every pixel; matches are not added up across positions.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            bool same = true;
            for (int y = 0; same && y < pic.height(); ++y) {
                for (int x = 0; same && x < pic.width(); ++x) {
                    const QPoint p(at.x() + dx + x, at.y() + dy + y);
                    // A position where the picture would stick out of the shot cannot match.
                    // Clearing `same` also ends the loop over the rows.
                    if (!shot.rect().contains(p)) {
                        same = false;
                        break;
                    }
                    const QRgb c = pic.pixel(x, y);
                    const double a = qAlpha(c) / 255.0;
                    auto mix = [a](int top, int under) { return int(top * a + under * (1 - a) + 0.5); };
                    // The picture's pixel blended over the background by its alpha, rounded to the
                    // nearest: black with alpha 128 over white gives 255 * (1 - 128/255) = 127 in
                    // each channel. A fully transparent pixel therefore demands the bare
                    // background, so anything else drawn there counts as a difference.
                    const QRgb expected = qRgb(mix(qRed(c), qRed(background)), mix(qGreen(c), qGreen(background)),
                                               mix(qBlue(c), qBlue(background)));
                    same = near(shot.pixel(p), expected);
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

// The widget as drawn over the white body of a pop-up (what it leaves transparent shows white).
QImage shotOf(QWidget *widget)
{
    // Applies the style sheet before the grab, and also for the font checks that follow in the
    // callers.
    widget->ensurePolished();
    const QImage grab = widget->grab().toImage();
    QImage shot(grab.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawImage(0, 0, grab);
    return shot;
}

QString buttonFault(QWidget *widget, const QColor &fill, const QColor &edge)
{
    // Reads two pixels at half height, where rounded corners do not reach: x = 4 for the fill and
    // x = 0 for the outline. The colours must be equal exactly, unlike in pictureNear. A caption
    // long enough to reach x = 4 would be read as the fill.
    const QImage shot = shotOf(widget);
    const int y = shot.height() / 2;
    // Inside the frame, left of a centred caption.
    const QColor inside = shot.pixelColor(4, y);
    if (inside != fill)
        return QStringLiteral("%1: filled %2, not %3").arg(widget->objectName(), colourText(inside), colourText(fill));
    const QColor outline = shot.pixelColor(0, y);
    if (outline != edge)
        return QStringLiteral("%1: outlined %2, not %3").arg(widget->objectName(), colourText(outline), colourText(edge));
    return fontFault(widget, true);
}

QString closeFault(QWidget *widget)
{
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button)
        return QStringLiteral("%1: not a button").arg(widget->objectName());
    // The text is ruled out first because a caption drawn over the picture would only show up as a
    // picture that does not match.
    if (!button->text().isEmpty())
        return QStringLiteral("%1: draws the text \"%2\"").arg(widget->objectName(), button->text());
    const QImage shot = shotOf(widget);
    const QImage picture(QStringLiteral(":/images/errorIcon.png"));
    const QPoint at((shot.width() - picture.width()) / 2, (shot.height() - picture.height()) / 2);
    // The top-left pixel serves as the background, so the button's own fill is taken into account
    // whatever its colour. It has to lie outside the picture for that.
    if (!pictureNear(shot, picture, at, shot.pixel(0, 0)))
        return QStringLiteral("%1: does not draw the shared close picture").arg(widget->objectName());
    return QString();
}

QString checkBoxFault(QWidget *widget)
{
    auto *box = qobject_cast<QCheckBox *>(widget);
    if (!box)
        return QStringLiteral("%1: not a check box").arg(widget->objectName());
    const QImage shot = shotOf(box);
    QStyleOptionButton option;
    // The option carries the widget's rectangle, state and font, from which the style works out
    // the indicator's place as it does when painting.
    option.initFrom(box);
    option.text = box->text();
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const char *name = box->checkState() == Qt::Checked          ? "checkBoxChecked"
                       : box->checkState() == Qt::PartiallyChecked ? "checkBoxIndeterminate"
                                                                   : "checkBoxUnchecked";
    const QImage picture(QStringLiteral(":/images/%1.png").arg(QLatin1String(name)));
    // QRect::center() rounds down for even sizes, hence the added pixel. An indicator of 16 x 16
    // at (0, 4) has its centre at (7, 11); less (8, 8) and plus (1, 1) this gives (0, 4) again for
    // a picture of 16 x 16.
    const QPoint at = indicator.center() - QPoint(picture.width() / 2, picture.height() / 2) + QPoint(1, 1);
    // The background is taken from the top-right corner, away from an indicator that stands at the
    // left.
    if (!pictureNear(shot, picture, at, shot.pixel(shot.width() - 1, 0)))
        return QStringLiteral("%1: the indicator is not the shared picture %2").arg(box->objectName(), QLatin1String(name));
    // A box without text draws nothing in its font, so the font is left unchecked.
    return box->text().isEmpty() ? QString() : fontFault(box, true);
}

} // namespace

QString drawnInSharedLook(QWidget *widget, SharedLook look)
{
    if (!widget)
        return QStringLiteral("no such widget");
    switch (look) {
    case SharedLook::BlueButton:
        return buttonFault(widget, QColor(16, 142, 233), QColor(16, 142, 233));
    case SharedLook::WhiteButton:
        return buttonFault(widget, QColor(255, 255, 255), QColor(231, 231, 235));
    case SharedLook::CloseButton:
        return closeFault(widget);
    case SharedLook::CheckBox:
        return checkBoxFault(widget);
    case SharedLook::Text:
        // This look takes no grab, so the polishing that shotOf does for the others is done here.
        // The size is left out because labels come in several sizes.
        widget->ensurePolished();
        return fontFault(widget, false);
    }
    return QString();
}

QString childInSharedLook(QWidget &window, const QString &name, SharedLook look, const QString &sub,
                          const QString &file)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QStringLiteral("%1 was not shown").arg(window.objectName());
    // Saved before the check, so that a failing look still leaves its screenshot to be looked at.
    if (!window.grab().save(outputDir(sub) + QLatin1Char('/') + file))
        return QStringLiteral("the screenshot %1 was not written").arg(file);
    // A name that is not found gives a null pointer, which drawnInSharedLook reports as a fault.
    return drawnInSharedLook(window.findChild<QWidget *>(name), look);
}

void addLookColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<SharedLook>("look");
}

QString rowInSharedLook(QWidget &window, const QString &sub, const QString &file)
{
    // Column names and types must be those of addLookColumns(), and a row must be current: qData
    // looks the value up by name and the cast relies on the type.
    const auto *name = static_cast<const QString *>(QTest::qData("name", qMetaTypeId<QString>()));
    const auto *look = static_cast<const SharedLook *>(QTest::qData("look", qMetaTypeId<SharedLook>()));
    return childInSharedLook(window, *name, *look, sub, file);
}

} // namespace testutil
