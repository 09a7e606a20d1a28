// Draws the application's icon set: simple white line glyphs for the dark title and
// navigation bars, small blue glyphs for the pages. Every picture is drawn here, so the
// set stays consistent and can be regenerated.
#include "commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// QColor values are plain data, so these can be built before main creates the application object.
const QColor kWhite(255, 255, 255);
const QColor kBlue(14, 132, 217);
const QColor kAccent(255, 184, 0);

// Set once in main from the command line, before the first picture is drawn. Both writers put it
// in front of their relative paths, so drawing with it still empty would aim at the root of the
// file system.
QString g_root;

const char kUsage[] = "usage: lumo_iconmaker RESOURCES_FOLDER\n"
                      "Draws the application's pictures into RESOURCES_FOLDER/image and RESOURCES_FOLDER/images.\n";

// Renders one picture in memory through the callback and writes it as PNG below g_root. rel
// carries the folder and the extension. The callback runs before save returns, so lambdas may
// capture the caller's locals by reference.
void save(const QString &rel, int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill random pixels would show
    // wherever the callback paints nothing.
    img.fill(Qt::transparent);
    {
        // The inner scope destroys the painter, which ends painting before the image is written.
        QPainter p(&img);
        // The callback receives Qt's default pen and an empty brush along with antialiasing.
        // Glyphs that set no brush therefore come out as outlines.
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    const QString path = g_root + QLatin1Char('/') + rel;
    // QImage::save does not create folders. mkpath makes the missing ones and accepts those that
    // already exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path, "PNG");
}

QPen linePen(const QColor &c, qreal w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// An animated GIF (Qt reads GIF but does not write it): frames drawn on the background they
// are shown on, one colour blended from that background towards `ink` in 255 steps, the
// background itself transparent. LZW as in every GIF encoder: 8-bit codes, a clear code
// when the table is full.
void saveAnimatedGif(const QString &rel, int w, int h, const QColor &background, const QColor &ink, int frames,
                     int delayCs, const std::function<void(QPainter &, int)> &draw)
{
    // The bytes follow the GIF layout strictly: signature, screen size, colour table, loop
    // extension, then one control block and one image per frame, then the trailer. A reader finds
    // each part by its position, so the order of the appends matters.
    QByteArray out("GIF89a");
    // GIF stores 16-bit numbers low byte first: 120 becomes 78 00 in hex.
    auto u16 = [&out](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    u16(w);
    u16(h);
    out.append(char(0xF7)); // global table of 256 colours
    // Background colour index, followed by a pixel aspect ratio of 0, which means none is given.
    out.append(char(0));
    out.append(char(0));
    // Linear step i of 255 between two channel values: 0 gives a and 255 gives b. For red from 247
    // to 14, step 128 gives 247 - 233 * 128 / 255, rounded to 130.
    auto blend = [&](int i, int a, int b) { return char(qRound(a + (b - a) * i / 255.0)); };
    for (int i = 0; i < 256; ++i) {
        out.append(blend(i, background.red(), ink.red()));
        out.append(blend(i, background.green(), ink.green()));
        out.append(blend(i, background.blue(), ink.blue()));
    }
    // The length is passed because the block contains zero bytes, at which a plain C string append
    // would stop. It is 3 bytes of header, 11 of identifier and 5 of loop data, 19 in all.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    // Pixel values take codes 0 to 255, so the clear code is 256, the end code 257, and the first
    // code for a longer string is 258.
    const int clearCode = 256;
    for (int f = 0; f < frames; ++f) {
        // Each frame is painted on the opaque background, because GIF has no partial transparency:
        // soft edges have to be blended before the pixels become table indices.
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(background);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            draw(p, f);
        }
        // graphic control: restore to background, transparent index 0
        out.append("\x21\xF9\x04\x09", 4);
        // The delay is in hundredths of a second, so 8 means 80 ms per frame. Since index 0 is
        // transparent, the previous frame must be cleared after this delay, or its dots would show
        // through the new one.
        u16(delayCs);
        // The transparent index, then the zero byte that closes the control block.
        out.append(char(0));
        out.append(char(0));
        // Image descriptor: every frame starts at 0, 0 and covers the whole canvas. The zero flags
        // byte after the size means no local colour table, so the global ramp applies.
        out.append(char(0x2C));
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        out.append(char(0));
        out.append(char(8)); // minimum code size
        // The compressed bytes are gathered per frame first, because they must be cut into
        // length-prefixed blocks afterwards.
        QByteArray data;
        quint32 bitBuffer = 0;
        int bitCount = 0;
        // Packs codes of varying width into bytes, lowest bits first. The opening clear code, 256
        // in 9 bits, emits one zero byte and leaves a single 1 bit waiting. At most 7 bits wait
        // between calls, so adding a 12-bit code always fits the 32-bit buffer.
        auto writeCode = [&](int code, int size) {
            bitBuffer |= quint32(code) << bitCount;
            bitCount += size;
            while (bitCount >= 8) {
                data.append(char(bitBuffer & 0xff));
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        };
        // next[code * 256 + byte]: the code of that string extended by byte, 0 if none
        std::vector<quint16> next(4096 * 256, 0);
        // Nine bits are the least that can hold the clear and end codes. Widths grow up to 12
        // bits, which is why the table has room for 4096 codes.
        int codeSize = 9;
        // The last code handed out. It is incremented before use, so the first new string gets
        // 258, and a real entry can never be mistaken for the 0 that marks an empty slot.
        int maxCode = clearCode + 1;
        writeCode(clearCode, codeSize);
        // The code of the string matched so far; -1 means that no pixel has been read yet. Strings
        // run on from one row to the next.
        int current = -1;
        // The table index is recovered from the red channel alone. So background and ink must
        // differ in red, and the callback may paint only mixtures of the two, because green and
        // blue are not looked at.
        const int span = background.red() - ink.red();
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // The inverse of blend: with red going from 247 to 14, a pixel of red 130 gives
                // 117 * 255 / 233, rounded to 128. The bound keeps colours outside the ramp within
                // the table.
                const int value = qBound(0, qRound((background.red() - qRed(line[x])) * 255.0 / span), 255);
                if (current < 0) {
                    current = value;
                } else if (next[size_t(current) * 256 + size_t(value)]) {
                    // The longer string is already known, so nothing is written yet and matching
                    // goes on from its code.
                    current = next[size_t(current) * 256 + size_t(value)];
                } else {
                    // The longest known string ends here: write its code, register it extended by
                    // this pixel, and start again from the pixel. Six pixels of value 0 give the
                    // codes 0, 258 and 259, standing for one, two and three pixels.
                    writeCode(current, codeSize);
                    next[size_t(current) * 256 + size_t(value)] = quint16(++maxCode);
                    // The next code written may be the one just registered, so the width grows as
                    // soon as that code needs another bit: registering 512 moves from 9 to 10
                    // bits. The reader widens at the same point, so shifting this test would
                    // garble the rest of the frame.
                    if (maxCode >= (1 << codeSize))
                        ++codeSize;
                    // The last 12-bit code has been used. The clear code must go out at the old
                    // width, before the width is reset, because the reader still expects 12 bits.
                    // Table, width and counter then restart together.
                    if (maxCode == 4095) {
                        writeCode(clearCode, codeSize);
                        std::fill(next.begin(), next.end(), 0);
                        codeSize = 9;
                        maxCode = clearCode + 1;
                    }
                    // Also needed after a clear: this pixel belongs to no written code yet.
                    current = value;
                }
            }
        }
        // The loop writes a string only when the following pixel breaks it, so the last one is
        // still pending. Width and height must be above zero, or current would still be -1 here.
        writeCode(current, codeSize);
        writeCode(clearCode + 1, codeSize);
        // Flushes the remaining bits as one last byte, its upper bits zero.
        if (bitCount > 0)
            data.append(char(bitBuffer & 0xff));
        // Block lengths are stored in one byte, so the data is cut at 255: 600 bytes become blocks
        // of 255, 255 and 90.
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        // A block of length zero ends this frame's data.
        out.append(char(0));
    }
    // The trailer byte that closes the GIF.
    out.append(char(0x3B));
    const QString path = g_root + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(out);
}

// Tile glyphs: 64 x 64 white line art on a soft translucent disc.
void tile(const QString &name, const std::function<void(QPainter &)> &glyph)
{
    // The extension is added here, so callers pass a bare name, unlike bar, whose names include
    // it.
    save(QStringLiteral("image/") + name + QStringLiteral(".png"), 64, 64, [&](QPainter &p) {
        QRadialGradient g(32, 32, 31);
        g.setColorAt(0, QColor(255, 255, 255, 46));
        g.setColorAt(1, QColor(255, 255, 255, 14));
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.2));
        p.setBrush(g);
        p.drawEllipse(QRectF(1.5, 1.5, 61, 61));
        // Pen and brush are set again after the disc. Otherwise the glyph's rectangles, ellipses
        // and pies would be filled with the disc's gradient.
        p.setPen(linePen(kWhite, 2.6));
        p.setBrush(Qt::NoBrush);
        glyph(p);
    });
}

// Title-bar glyphs: 25 x 25 white line art.
void bar(const QString &name, const std::function<void(QPainter &)> &glyph, const QColor &c = kWhite)
{
    // Pen and empty brush are only the starting state; glyphs such as the logo and the badge
    // replace them.
    save(QStringLiteral("image/") + name, 25, 25, [&](QPainter &p) {
        p.setPen(linePen(c, 1.6));
        p.setBrush(Qt::NoBrush);
        glyph(p);
    });
}

void drawTiles()
{
    tile(QStringLiteral("LatestShareholderProfile"), [](QPainter &p) {
        // a pie with one slice pulled out
        p.drawPie(QRectF(15, 17, 30, 30), 90 * 16, 270 * 16);
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The
        // large piece covers 90 to 360 degrees and this one the missing 0 to 90. Its rectangle is
        // shifted by 4 right and 4 up, which opens the gap.
        p.drawPie(QRectF(19, 13, 30, 30), 0, 90 * 16);
    });
    tile(QStringLiteral("ShareholdersComparisonAnalysis"), [](QPainter &p) {
        // paired bars
        p.drawLine(QPointF(15, 47), QPointF(49, 47));
        // Each bar's top plus its height gives 47, the base line: 30 + 17, 22 + 25, 34 + 13, 18 +
        // 29. Change both numbers together to keep the bars standing on it.
        p.drawRect(QRectF(18, 30, 6, 17));
        p.drawRect(QRectF(26, 22, 6, 25));
        p.drawRect(QRectF(36, 34, 6, 13));
        p.drawRect(QRectF(44, 18, 4, 29));
    });
    tile(QStringLiteral("InstitutionalShareholderAnalysis"), [](QPainter &p) {
        // a building with columns
        QPainterPath roof;
        roof.moveTo(15, 25); roof.lineTo(32, 15); roof.lineTo(49, 25); roof.closeSubpath();
        p.drawPath(roof);
        for (int x : {20, 28, 36, 44})
            p.drawLine(QPointF(x, 28), QPointF(x, 42));
        p.drawLine(QPointF(15, 46), QPointF(49, 46));
    });
    tile(QStringLiteral("CreditShareholdersAnalysis"), [](QPainter &p) {
        // a card
        p.drawRoundedRect(QRectF(14, 20, 36, 25), 4, 4);
        p.drawLine(QPointF(14, 27), QPointF(50, 27));
        p.drawLine(QPointF(19, 38), QPointF(30, 38));
    });
    tile(QStringLiteral("ShareholderInformationInquiry"), [](QPainter &p) {
        // a magnifier over a person
        p.drawEllipse(QRectF(16, 16, 24, 24));
        // The lens has its centre at 28, 28 and a radius of 12, so its rim crosses the diagonal at
        // about 36.5. The handle starts just outside it.
        p.drawLine(QPointF(37, 37), QPointF(48, 48));
        p.drawEllipse(QRectF(24.5, 21, 7, 7));
        // The arc from 20 to 160 degrees is the upper part of the ellipse and forms the shoulders.
        p.drawArc(QRectF(21, 29, 14, 10), 20 * 16, 140 * 16);
    });
    tile(QStringLiteral("ShareholderDataManagement"), [](QPainter &p) {
        // a database cylinder
        p.drawEllipse(QRectF(18, 15, 28, 9));
        // The sides join the middle heights of the top and bottom ellipses, 15 + 4.5 and 40 + 4.5,
        // where those are widest.
        p.drawLine(QPointF(18, 19.5), QPointF(18, 44.5));
        p.drawLine(QPointF(46, 19.5), QPointF(46, 44.5));
        // Starting at 180 degrees and turning counter-clockwise draws the lower half, so only the
        // front edge of each layer shows.
        p.drawArc(QRectF(18, 27, 28, 9), 180 * 16, 180 * 16);
        p.drawArc(QRectF(18, 40, 28, 9), 180 * 16, 180 * 16);
    });
}

void drawTitleBar()
{
    bar(QStringLiteral("logo.png"), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        // lighter(120) brightens the blue by a fifth, for contrast with the dark bar.
        p.setBrush(kBlue.lighter(120));
        p.drawRoundedRect(QRectF(3, 3, 19, 19), 4, 4);
        p.setPen(linePen(kWhite, 1.8));
        p.drawLine(QPointF(7, 17), QPointF(11, 12));
        p.drawLine(QPointF(11, 12), QPointF(14, 15));
        p.drawLine(QPointF(14, 15), QPointF(18, 8));
    });
    bar(QStringLiteral("Menu.png"), [](QPainter &p) {
        // The added half pixel centres each line on its pixel row, so it blurs evenly to both
        // sides.
        for (int y : {8, 12, 16})
            p.drawLine(QPointF(7, y + 0.5), QPointF(18, y + 0.5));
    });
    bar(QStringLiteral("MinWin.png"), [](QPainter &p) { p.drawLine(QPointF(7, 13), QPointF(18, 13)); });
    bar(QStringLiteral("MaxWin.png"), [](QPainter &p) { p.drawRect(QRectF(7.5, 7.5, 10, 10)); });
    bar(QStringLiteral("Normal.png"), [](QPainter &p) {
        p.drawRect(QRectF(7.5, 10.5, 8, 8));
        // Only the visible part of the rear window is drawn: the line starts on the front window's
        // top edge and ends on its right edge, so it never crosses the front one.
        p.drawPolyline(QPolygonF({QPointF(10.5, 10.5), QPointF(10.5, 7.5), QPointF(18.5, 7.5), QPointF(18.5, 15.5),
                                  QPointF(15.5, 15.5)}));
    });
    bar(QStringLiteral("Close.png"), [](QPainter &p) {
        p.drawLine(QPointF(8, 8), QPointF(17, 17));
        p.drawLine(QPointF(17, 8), QPointF(8, 17));
    });
    bar(QStringLiteral("Person.png"), [](QPainter &p) {
        p.drawEllipse(QRectF(9, 5.5, 7, 7));
        p.drawArc(QRectF(6, 13.5, 13, 10), 0, 180 * 16);
    });
    bar(QStringLiteral("SpliteLine.png"), [](QPainter &p) {
        // A faint one-pixel pen replaces the white one. At x 12.5 it fills exactly one pixel
        // column and stays sharp.
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        p.drawLine(QPointF(12.5, 6), QPointF(12.5, 19));
    });
    bar(QStringLiteral("new.png"), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 60, 50));
        p.drawRoundedRect(QRectF(3, 7, 19, 11), 5, 5);
        // The family is resolved from the installed fonts, so the lettering can differ between
        // machines. The size is set in pixels to keep it independent of the screen's resolution.
        QFont f(QStringLiteral("Sans"));
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kWhite);
        // The text rectangle equals the badge's, so centring in one centres in the other.
        p.drawText(QRectF(3, 7, 19, 11), Qt::AlignCenter, QStringLiteral("NEW"));
    });
    bar(QStringLiteral("mateLabel.png"), [](QPainter &p) {
        // a tag with a dot: labels must be matched again
        QPainterPath tag;
        tag.moveTo(5, 6); tag.lineTo(13, 6); tag.lineTo(20, 13); tag.lineTo(13, 20); tag.lineTo(5, 12);
        tag.closeSubpath();
        p.drawPath(tag);
        // The outline is finished, so the pen goes off before the two dots; they would otherwise
        // gain a white border.
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(16, 3, 6, 6));
        p.setBrush(kWhite);
        p.drawEllipse(QRectF(7.5, 8.5, 2.5, 2.5));
    });
    // The same tag without the coloured dot. Its outline repeats the points of the previous glyph,
    // so change both together or the tag will jump when one picture replaces the other.
    bar(QStringLiteral("noMateLabel.png"), [](QPainter &p) {
        QPainterPath tag;
        tag.moveTo(5, 6); tag.lineTo(13, 6); tag.lineTo(20, 13); tag.lineTo(13, 20); tag.lineTo(5, 12);
        tag.closeSubpath();
        p.drawPath(tag);
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawEllipse(QRectF(7.5, 8.5, 2.5, 2.5));
    });
    bar(QStringLiteral("newInfo.png"), [](QPainter &p) {
        // a lectern with a speech mark: the meeting tool
        p.drawRect(QRectF(7.5, 13.5, 10, 8));
        p.drawLine(QPointF(5, 13.5), QPointF(20, 13.5));
        p.drawRoundedRect(QRectF(8.5, 3.5, 8, 6), 2, 2);
    });
    bar(QStringLiteral("tabCloseIcon.png"), [](QPainter &p) {
        p.drawLine(QPointF(9, 9), QPointF(16, 16));
        p.drawLine(QPointF(16, 9), QPointF(9, 16));
    }, QColor(120, 128, 140));
    // Goes straight to save because the filled disc needs its own brush. The cross is slightly
    // shorter than the plain tab cross, which leaves a margin inside the disc.
    auto tabCross = [](const QString &name, const QColor &disc) {
        save(QStringLiteral("image/") + name, 25, 25, [disc](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(disc);
            p.drawEllipse(QRectF(5, 5, 15, 15));
            p.setPen(linePen(kWhite, 1.6));
            p.drawLine(QPointF(9.5, 9.5), QPointF(15.5, 15.5));
            p.drawLine(QPointF(15.5, 9.5), QPointF(9.5, 15.5));
        });
    };
    tabCross(QStringLiteral("tabCloseHoverIcon.png"), QColor(224, 72, 64));
    tabCross(QStringLiteral("tabClosePressedIcon.png"), QColor(176, 44, 38));
    // the window background: a deep blue with a faint diagonal sheen, tiled
    save(QStringLiteral("image/Bg.png"), 256, 256, [](QPainter &p) {
        p.fillRect(QRect(0, 0, 256, 256), QColor(18, 46, 90));
        p.setPen(QPen(QColor(255, 255, 255, 6), 1));
        // The lines lie where x + y is a multiple of 16. The tile side, 256, is a multiple of 16
        // too, so the stripes continue across the seams; another spacing must also divide 256.
        for (int i = -256; i < 256; i += 16)
            p.drawLine(QPointF(i, 256), QPointF(i + 256, 0));
    });
}

void drawPageImages()
{
    // The login's waiting logo repeats this geometry, so a change to the mark belongs in both
    // places.
    save(QStringLiteral("images/logo.png"), 48, 48, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
        p.setPen(linePen(kWhite, 3.5));
        p.drawLine(QPointF(12, 33), QPointF(20, 23));
        p.drawLine(QPointF(20, 23), QPointF(27, 29));
        p.drawLine(QPointF(27, 29), QPointF(36, 15));
    });
    save(QStringLiteral("images/btnCbxDownArrowIconwhite.png"), 12, 12, [](QPainter &p) {
        p.setPen(linePen(kWhite, 1.6));
        p.drawPolyline(QPolygonF({QPointF(2.5, 4.5), QPointF(6, 8), QPointF(9.5, 4.5)}));
    });
    save(QStringLiteral("images/arrowBlue.png"), 12, 12, [](QPainter &p) {
        p.setPen(linePen(kBlue, 1.6));
        p.drawPolyline(QPolygonF({QPointF(2.5, 4.5), QPointF(6, 8), QPointF(9.5, 4.5)}));
    });
    // state 0 is empty, 1 ticked, 2 partly ticked. Any non-zero state gets the blue fill and
    // border; state 0 matches neither branch below and stays a white box with a grey edge.
    auto box = [](const QString &name, int state) {
        save(QStringLiteral("images/") + name, 16, 16, [state](QPainter &p) {
            p.setPen(QPen(state ? kBlue : QColor(180, 186, 194), 1));
            p.setBrush(state ? kBlue : kWhite);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
            p.setPen(linePen(kWhite, 1.8));
            if (state == 1)
                p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5)}));
            else if (state == 2)
                p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        });
    };
    box(QStringLiteral("checkBoxUnchecked.png"), 0);
    box(QStringLiteral("checkBoxChecked.png"), 1);
    box(QStringLiteral("checkBoxIndeterminate.png"), 2);
    // the close cross of pop-up dialogs: grey, red under the mouse
    auto cross = [](const QString &name, const QColor &c) {
        save(QStringLiteral("images/") + name, 16, 16, [c](QPainter &p) {
            p.setPen(linePen(c, 1.8));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        });
    };
    cross(QStringLiteral("errorIcon.png"), QColor(150, 156, 164));
    cross(QStringLiteral("errorIconHover.png"), QColor(224, 72, 64));
    auto hint = [](const QString &name, int w) {
        save(QStringLiteral("images/") + name, w, 36, [w](QPainter &p) {
            // a speech bubble pointing left, for hint texts
            QPainterPath b;
            // The body starts at 8.5 and is w - 9 wide, so it ends at w - 0.5: for 220 that is
            // 219.5. The half pixels keep the one-pixel border sharp and inside the image.
            b.addRoundedRect(QRectF(8.5, 0.5, w - 9, 35), 4, 4);
            QPainterPath tip;
            // The base of the tip lies half a pixel inside the body, so the two shapes overlap and
            // can be merged.
            tip.moveTo(9, 12); tip.lineTo(1, 18); tip.lineTo(9, 24); tip.closeSubpath();
            p.setPen(QPen(QColor(240, 200, 120), 1));
            p.setBrush(QColor(255, 248, 230));
            // Drawing the union gives one continuous border. Painted separately, the shapes would
            // show a line between tip and body.
            p.drawPath(b.united(tip));
        });
    };
    hint(QStringLiteral("hintMsgIcon.png"), 220);
    hint(QStringLiteral("hintMsgIconLong.png"), 420);
    // An empty tray with a faint line above it: no data to show.
    save(QStringLiteral("images/iconNull.png"), 64, 45, [](QPainter &p) {
        const QColor grey(197, 203, 212);
        p.setPen(QPen(grey, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(244, 246, 249));
        QPainterPath tray;
        tray.moveTo(10, 24);
        tray.lineTo(18, 12);
        tray.lineTo(46, 12);
        tray.lineTo(54, 24);
        tray.lineTo(54, 38);
        tray.lineTo(10, 38);
        tray.closeSubpath();
        p.drawPath(tray);
        QPainterPath slot;
        slot.moveTo(10, 24);
        slot.lineTo(24, 24);
        slot.lineTo(27, 29);
        slot.lineTo(37, 29);
        slot.lineTo(40, 24);
        slot.lineTo(54, 24);
        // Filling a path closes it implicitly, so with the brush still on, the dip in the slot
        // would be painted over as an area. Only its line is wanted.
        p.setBrush(Qt::NoBrush);
        p.drawPath(slot);
        p.setPen(QPen(grey, 1.4, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 2), QPointF(32, 8));
        p.drawLine(QPointF(20, 4), QPointF(23, 9));
        p.drawLine(QPointF(44, 4), QPointF(41, 9));
    });
    // A blue circled "i": a help button that explains a figure.
    save(QStringLiteral("images/infoIcon.png"), 20, 20, [](QPainter &p) {
        // The ring runs from 1.75 to 18.25 and half the pen adds 0.75, so its outer edge lies at 1
        // and 19, clear of the border.
        p.setPen(QPen(QColor(16, 142, 233), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.75, 1.75, 16.5, 16.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(16, 142, 233));
        p.drawEllipse(QRectF(9, 4.8, 2, 2));
        p.drawRoundedRect(QRectF(9.1, 8.2, 1.8, 7), 0.8, 0.8);
    });
}

// The holder search: the search and advanced-search buttons, the "%" inside ratio boxes, the
// label hint and the five holding behaviours of the advanced searches (rise red, fall green).
void drawSearchImages()
{
    const QColor grey(150, 156, 164);
    // One shape in two colours, so the normal and hover pictures line up exactly when swapped.
    auto magnifier = [](const QString &name, const QColor &c) {
        save(QStringLiteral("images/") + name, 16, 16, [c](QPainter &p) {
            p.setPen(linePen(c, 1.6));
            p.drawEllipse(QRectF(2.5, 2.5, 8, 8));
            p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
        });
    };
    magnifier(QStringLiteral("search.png"), grey);
    magnifier(QStringLiteral("search_hover.png"), kBlue);
    save(QStringLiteral("images/advanceSearchIcon.png"), 16, 16, [](QPainter &p) {
        // a funnel
        QPainterPath funnel;
        funnel.moveTo(2.5, 3); funnel.lineTo(13.5, 3); funnel.lineTo(9.5, 8.5); funnel.lineTo(9.5, 13.5);
        funnel.lineTo(6.5, 12); funnel.lineTo(6.5, 8.5); funnel.closeSubpath();
        p.setPen(linePen(kBlue, 1.4));
        p.drawPath(funnel);
    });
    save(QStringLiteral("images/percentTextIcon.png"), 16, 16, [grey](QPainter &p) {
        p.setPen(linePen(grey, 1.3));
        p.drawEllipse(QRectF(3, 3, 3.5, 3.5));
        p.drawEllipse(QRectF(9.5, 9.5, 3.5, 3.5));
        p.drawLine(QPointF(12.5, 3), QPointF(3.5, 13));
    });
    save(QStringLiteral("images/labelUpdateIcon.png"), 16, 16, [](QPainter &p) {
        // a tag with a turning arrow: labels must be matched again
        const QColor red(231, 0, 49);
        QPainterPath tag;
        tag.moveTo(2, 3); tag.lineTo(8, 3); tag.lineTo(13, 8); tag.lineTo(8, 13); tag.lineTo(2, 7); tag.closeSubpath();
        p.setPen(linePen(red, 1.3));
        p.drawPath(tag);
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(4, 4.5, 2, 2));
    });
    auto arrow = [](const QString &name, const QColor &c, bool up) {
        save(QStringLiteral("images/") + name, 16, 16, [c, up](QPainter &p) {
            p.setPen(linePen(c, 1.8));
            // y grows downwards, so an upward arrow has its tip at 3 and its tail at 13. The barbs
            // end 4 from the tip: at 7 when pointing up, at 9 when pointing down.
            const qreal tip = up ? 3 : 13, tail = up ? 13 : 3;
            p.drawLine(QPointF(8, tail), QPointF(8, tip));
            p.drawPolyline(QPolygonF({QPointF(4, up ? 7 : 9), QPointF(8, tip), QPointF(12, up ? 7 : 9)}));
        });
    };
    arrow(QStringLiteral("add.png"), QColor(231, 0, 49), true);
    arrow(QStringLiteral("minus.png"), QColor(0, 150, 60), false);
    save(QStringLiteral("images/stabilize.png"), 16, 16, [](QPainter &p) {
        p.setPen(linePen(kBlue, 1.8));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
    });
    save(QStringLiteral("images/new.png"), 16, 16, [](QPainter &p) {
        p.setPen(linePen(QColor(255, 150, 0), 1.8));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
    });
    save(QStringLiteral("images/exit.png"), 16, 16, [grey](QPainter &p) {
        // leaving through a door
        p.setPen(linePen(grey, 1.5));
        p.drawPolyline(QPolygonF({QPointF(9, 3), QPointF(3, 3), QPointF(3, 13), QPointF(9, 13)}));
        p.drawLine(QPointF(6.5, 8), QPointF(14, 8));
        p.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(14, 8), QPointF(11, 11)}));
    });
    // The two-period table's new and exited holders: the same glyphs, white on a filled badge.
    save(QStringLiteral("images/newContrast.png"), 16, 16, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 150, 0));
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        p.setPen(linePen(kWhite, 1.8));
        // The strokes run from 4 to 12 instead of the plain glyph's 3 to 13, to leave a margin
        // inside the badge.
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
    });
    save(QStringLiteral("images/exitContrast.png"), 16, 16, [grey](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        p.setPen(linePen(kWhite, 1.6));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(12, 8), QPointF(9, 11)}));
    });
}

// The behaviour analysis and the label editor: the settings gear, the restore arrow, the
// plus of a new label, the delete of a user label and the circled delete, add and remove of
// the condition rows.
void drawLabelImages()
{
    const QColor grey(150, 156, 164);
    save(QStringLiteral("images/setting.png"), 16, 16, [](QPainter &p) {
        p.setPen(linePen(kBlue, 1.4));
        for (int i = 0; i < 8; ++i) {
            // Eight teeth, 45 degrees apart, given in radians as std::cos expects. Each runs from
            // radius 4.6, just outside the ring of radius 4.5, to 6.6. For i = 2 that is from 8,
            // 12.6 to 8, 14.6, pointing down.
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(8 + 4.6 * std::cos(a), 8 + 4.6 * std::sin(a)), QPointF(8 + 6.6 * std::cos(a), 8 + 6.6 * std::sin(a)));
        }
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        p.drawEllipse(QRectF(6.2, 6.2, 3.6, 3.6));
    });
    save(QStringLiteral("images/recovery.png"), 16, 16, [](QPainter &p) {
        p.setPen(linePen(kBlue, 1.5));
        // Starts at 100 degrees and turns 290 counter-clockwise, ending at 30. The gap is at the
        // upper right, and the arrow head sits by the starting end.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 290 * 16);
        p.drawPolyline(QPolygonF({QPointF(3, 2), QPointF(6.5, 3.2), QPointF(4.8, 6.5)}));
    });
    save(QStringLiteral("images/plus.png"), 16, 16, [](QPainter &p) {
        p.setPen(linePen(kBlue, 1.8));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
    });
    save(QStringLiteral("images/delete.png"), 16, 16, [grey](QPainter &p) {
        // a bin
        p.setPen(linePen(grey, 1.3));
        p.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
        p.drawLine(QPointF(6, 4), QPointF(6.5, 2.5));
        p.drawLine(QPointF(10, 4), QPointF(9.5, 2.5));
        p.drawPolyline(QPolygonF({QPointF(4, 4), QPointF(5, 14), QPointF(11, 14), QPointF(12, 4)}));
        p.drawLine(QPointF(8, 6.5), QPointF(8, 11.5));
    });
    // The strokes are independent flags: horizontal and vertical together make the plus,
    // horizontal alone the minus, and cross the delete sign.
    auto circled = [](const QString &name, const QColor &c, bool horizontal, bool vertical, bool cross) {
        save(QStringLiteral("images/") + name, 16, 16, [=](QPainter &p) {
            p.setPen(linePen(c, 1.3));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            if (horizontal)
                p.drawLine(QPointF(5, 8), QPointF(11, 8));
            if (vertical)
                p.drawLine(QPointF(8, 5), QPointF(8, 11));
            if (cross) {
                p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
                p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
            }
        });
    };
    circled(QStringLiteral("close-circle.png"), grey, false, false, true);
    circled(QStringLiteral("plus-circle.png"), kBlue, true, true, false);
    circled(QStringLiteral("minus-circle.png"), kBlue, true, false, false);
}

// The login dialog and the small pop-ups: the banner behind the version text, the title
// buttons on it, the password eye, the pop-ups' own minimise and close glyphs.
void drawLoginImages()
{
    save(QStringLiteral("images/logoBackIcon.png"), 500, 125, [](QPainter &p) {
        QLinearGradient g(0, 0, 500, 125);
        g.setColorAt(0, QColor(18, 46, 90));
        g.setColorAt(1, QColor(16, 110, 190));
        // The gradient's end points are opposite corners, so the colour changes diagonally. The
        // fill covers the whole picture and leaves nothing transparent.
        p.fillRect(QRect(0, 0, 500, 125), g);
        // a rising line of register dates, faint
        p.setPen(linePen(QColor(255, 255, 255, 60), 3));
        p.drawPolyline(QPolygonF({QPointF(250, 105), QPointF(300, 80), QPointF(345, 92), QPointF(400, 52),
                                  QPointF(450, 64), QPointF(490, 30)}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        // Every bar ends on the lower edge, because its top is 125 minus its own height. The
        // heights rise by 9, from 18 at x 262 to 63 at x 452.
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(262 + i * 38, 125 - 18 - i * 9, 22, 18 + i * 9));
    });
    auto titleGlyph = [](const QString &name, const std::function<void(QPainter &)> &draw) {
        save(QStringLiteral("images/") + name, 25, 25, [draw](QPainter &p) {
            p.setPen(linePen(kWhite, 1.6));
            draw(p);
        });
    };
    titleGlyph(QStringLiteral("closeIcon.png"), [](QPainter &p) {
        p.drawLine(QPointF(8, 8), QPointF(17, 17));
        p.drawLine(QPointF(17, 8), QPointF(8, 17));
    });
    titleGlyph(QStringLiteral("minIcon.png"), [](QPainter &p) { p.drawLine(QPointF(7.5, 13), QPointF(17.5, 13)); });
    titleGlyph(QStringLiteral("dropdownIcon.png"), [](QPainter &p) {
        p.drawPolyline(QPolygonF({QPointF(8, 10.5), QPointF(12.5, 15), QPointF(17, 10.5)}));
    });
    const QColor grey(150, 156, 166);
    // Only the colour differs between the normal and the hover picture, so the line does not move
    // under the mouse.
    auto popGlyph = [](const QString &name, const QColor &c) {
        save(QStringLiteral("images/") + name, 25, 25, [c](QPainter &p) {
            p.setPen(linePen(c, 1.6));
            p.drawLine(QPointF(7.5, 13), QPointF(17.5, 13));
        });
    };
    popGlyph(QStringLiteral("minPopIcon.png"), grey);
    popGlyph(QStringLiteral("minPopHoverIcon.png"), kBlue);
    save(QStringLiteral("images/errorIcon-s.png"), 16, 16, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(224, 72, 64));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(linePen(kWhite, 1.5));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    });
    save(QStringLiteral("images/closeIconGrey.png"), 16, 16, [grey](QPainter &p) {
        p.setPen(linePen(grey, 1.5));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    });
    auto eye = [grey](const QString &name, bool open) {
        save(QStringLiteral("images/") + name, 16, 16, [grey, open](QPainter &p) {
            p.setPen(linePen(grey, 1.3));
            QPainterPath lid;
            lid.moveTo(1.5, 8);
            // A quadratic curve reaches only halfway to its control point. A control height of 1
            // puts the middle of the lid at 4.5, and 13 puts it at 10.5, hanging down like a
            // closed eye.
            lid.quadTo(8, open ? 1 : 13, 14.5, 8);
            p.drawPath(lid);
            if (open) {
                QPainterPath lower;
                lower.moveTo(1.5, 8);
                lower.quadTo(8, 15, 14.5, 8);
                p.drawPath(lower);
                // The brush is set only after both lids are drawn; earlier, it would have filled
                // them and hidden the pupil.
                p.setBrush(grey);
                p.drawEllipse(QRectF(6, 6, 4, 4));
            } else {
                // The lashes start at 10.5, the lowest point of the closed lid, and spread
                // outwards: the one at 4 ends at 3.4, the middle one stays at 8, and the one at 12
                // ends at 12.6.
                for (qreal x : {4.0, 8.0, 12.0})
                    p.drawLine(QPointF(x, 10.5), QPointF(x + (x - 8) * 0.15, 13));
            }
        });
    };
    eye(QStringLiteral("eyeClose.png"), false);
    eye(QStringLiteral("eyeOpen.png"), true);
    save(QStringLiteral("images/loginWaitingLogo.png"), 48, 48, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
        p.setPen(linePen(kWhite, 3.5));
        p.drawLine(QPointF(12, 33), QPointF(20, 23));
        p.drawLine(QPointF(20, 23), QPointF(27, 29));
        p.drawLine(QPointF(27, 29), QPointF(36, 15));
    });
    // The login's waiting animation: a light running along a row of dots with a fading trail,
    // drawn on the dialog's own background.
    saveAnimatedGif(QStringLiteral("images/waiting.gif"), 120, 20, QColor(247, 249, 251), kBlue, 12, 8,
                    [](QPainter &p, int frame) {
                        p.setPen(Qt::NoPen);
                        // The light moves on by one dot every two frames, so six dots take the 12
                        // frames passed above and the loop joins without a jump. Change the frame
                        // count, the dot count and the modulus together.
                        for (int dot = 0; dot < 6; ++dot) {
                            // distance behind the light, which passes the row and the gap after it
                            const int behind = (frame - dot * 2 + 12) % 12;
                            // Strength falls by 0.15 per frame of distance, from 1.0 to 0.25, and
                            // rests at 0.18 after that. In frame 4, dot 2 is at full strength, dot
                            // 1 at 0.7, dot 0 at 0.4, and dot 3, at distance 10, rests.
                            const qreal strength = behind < 6 ? 1.0 - behind * 0.15 : 0.18;
                            QColor c = kBlue;
                            // Translucent ink over the plain background gives a mixture of just
                            // those two colours, which is what the GIF writer's colour table can
                            // represent.
                            c.setAlphaF(strength);
                            p.setBrush(c);
                            const qreal r = behind == 0 ? 5.0 : 4.0;
                            p.drawEllipse(QPointF(15 + dot * 18, 10), r, r);
                        }
                    });
    // The message boxes' icons: a flat disc (a triangle for warnings) with a white sign, in
    // place of the style's old pictures.
    auto messageIcon = [](const QString &name, const QColor &c, const std::function<void(QPainter &)> &sign) {
        save(QStringLiteral("images/") + name, 32, 32, [c, sign](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QRectF(1, 1, 30, 30));
            // Only the pen changes here. The brush keeps the disc's colour, so a sign that needs a
            // solid white dot must set its own.
            p.setPen(linePen(kWhite, 3.2));
            sign(p);
        });
    };
    messageIcon(QStringLiteral("msgInformation.png"), kBlue, [](QPainter &p) {
        p.drawLine(QPointF(16, 14.5), QPointF(16, 23.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawEllipse(QPointF(16, 9), 2.1, 2.1);
    });
    messageIcon(QStringLiteral("msgQuestion.png"), kBlue, [](QPainter &p) {
        QPainterPath hook;
        hook.moveTo(11.5, 12);
        hook.cubicTo(11.5, 6.5, 20.5, 6.5, 20.5, 12);
        hook.cubicTo(20.5, 15.5, 16, 15.5, 16, 19.5);
        // The hook is an open path and the disc's brush is still active, so its inside is filled
        // too. The fill has the disc's colour and vanishes against it, leaving just the white
        // stroke.
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawEllipse(QPointF(16, 24.5), 2.1, 2.1);
    });
    messageIcon(QStringLiteral("msgCritical.png"), QColor(226, 77, 66), [](QPainter &p) {
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
    });
    save(QStringLiteral("images/msgWarning.png"), 32, 32, [](QPainter &p) {
        QPainterPath triangle;
        triangle.moveTo(16, 2);
        triangle.lineTo(31, 29);
        triangle.lineTo(1, 29);
        triangle.closeSubpath();
        // The outline has the fill's colour and serves to round the corners. Its half width of 1
        // takes the lower corners out to 0 and 32, exactly the picture's width.
        p.setPen(QPen(QColor(245, 166, 35), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(245, 166, 35));
        p.drawPath(triangle);
        p.setPen(linePen(kWhite, 3.2));
        p.drawLine(QPointF(16, 11), QPointF(16, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawEllipse(QPointF(16, 24), 2.1, 2.1);
    });
    save(QStringLiteral("images/proxyTitle.png"), 400, 40, [](QPainter &p) {
        QLinearGradient g(0, 0, 400, 0);
        g.setColorAt(0, QColor(18, 46, 90));
        g.setColorAt(1, QColor(16, 110, 190));
        p.fillRect(QRect(0, 0, 400, 40), g);
    });
}

// The about dialog: the three link buttons (grey, blue on hover) and the public account's card.
void drawAboutImages()
{
    const QColor grey(178, 184, 194);
    // Draws the filled disc and leaves a white pen for the glyph. Each glyph is used twice, in
    // grey and in blue, so both states share the same lines.
    auto linkButton = [](const QString &name, const QColor &c, const std::function<void(QPainter &)> &glyph) {
        save(QStringLiteral("images/") + name, 38, 38, [c, glyph](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QRectF(1, 1, 36, 36));
            p.setPen(linePen(kWhite, 2));
            // Without this the glyph's ellipses would be filled with the disc's colour, and the
            // second chat bubble would cover part of the first.
            p.setBrush(Qt::NoBrush);
            glyph(p);
        });
    };
    auto microblog = [](QPainter &p) {
        p.drawEllipse(QRectF(9, 14, 17, 12));
        // Both quarter arcs are centred on 25, 13, with radii 5 and 8, so they stay parallel.
        p.drawArc(QRectF(20, 8, 10, 10), 0, 90 * 16);
        p.drawArc(QRectF(17, 5, 16, 16), 0, 90 * 16);
    };
    auto globe = [](QPainter &p) {
        p.drawEllipse(QRectF(9, 9, 20, 20));
        p.drawEllipse(QRectF(15, 9, 8, 20));
        p.drawLine(QPointF(9, 19), QPointF(29, 19));
    };
    auto chat = [](QPainter &p) {
        p.drawEllipse(QRectF(7, 10, 15, 12));
        p.drawEllipse(QRectF(16, 16, 15, 11));
    };
    linkButton(QStringLiteral("DefaultMicroblog.png"), grey, microblog);
    linkButton(QStringLiteral("SelectedMicroblog.png"), kBlue, microblog);
    linkButton(QStringLiteral("DefaultIe.png"), grey, globe);
    linkButton(QStringLiteral("SelectedIe.png"), kBlue, globe);
    linkButton(QStringLiteral("DefaultWeChat.png"), grey, chat);
    linkButton(QStringLiteral("SelectedWeChat.png"), kBlue, chat);
    // The account's card: its name under the chat glyph (no code to scan is made up here).
    save(QStringLiteral("images/WeChatPublic.png"), 102, 107, [chat](QPainter &p) {
        p.setPen(QPen(QColor(211, 211, 211), 1));
        p.setBrush(kWhite);
        p.drawRoundedRect(QRectF(0.5, 0.5, 101, 106), 6, 6);
        // The chat glyph covers x 7 to 31 in its own coordinates. Shifted by 32 it covers 39 to
        // 63, centred on 51, the middle of the card.
        p.translate(32, 14);
        p.setPen(linePen(kBlue, 2.2));
        p.setBrush(Qt::NoBrush);
        chat(p);
        // The text rectangles are given in card coordinates, so the shift must be undone first.
        p.resetTransform();
        p.setPen(QColor(85, 85, 85));
        QFont f(QStringLiteral("Noto Sans CJK SC"));
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(QRectF(0, 56, 102, 22), Qt::AlignCenter, QStringLiteral("Lumo公众号"));
        f.setPixelSize(11);
        // The painter keeps its own copy of the font, so the smaller size takes effect only once
        // it is set again.
        p.setFont(f);
        p.setPen(QColor(150, 156, 166));
        p.drawText(QRectF(0, 78, 102, 20), Qt::AlignCenter, QStringLiteral("微信搜索关注"));
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before the application object, which needs a display (QT_QPA_PLATFORM=offscreen
    // runs it without one).
    if (const int exit = commandline::check(argc, argv, kUsage, 1, 1); exit >= 0)
        return exit;
    // Drawing text needs the font system that this object sets up, so it must exist before the
    // badge and the account card are drawn.
    QGuiApplication app(argc, argv);
    // Must come before the drawing calls, which all build their paths from it. The argument is
    // converted from the system's local encoding.
    g_root = QString::fromLocal8Bit(argv[1]);
    // The seven functions write different files and share nothing but the root folder and the
    // colours, so their order does not matter.
    drawTiles();
    drawTitleBar();
    drawPageImages();
    drawSearchImages();
    drawLabelImages();
    drawLoginImages();
    drawAboutImages();
    return 0;
}
