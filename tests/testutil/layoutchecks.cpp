/*
 * Checks the look of laid-out widgets and describes what is wrong in a sentence; an empty string
 * means the check passed. Some checks compare font metrics with the rectangles the style reports,
 * others compare pixels of grabbed images, where drawnShare() gives a plain share for the caller
 * to judge. Geometry is read as it stands, so the widgets must have their final size, font and
 * style first. The messages begin with object names, which is how a failing widget is found.
 */
#include "testutil/layoutchecks.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace testutil {

QString comboTextFits(const QComboBox *box)
{
    // The option is filled by hand because the box's own initStyleOption() is protected. Editable
    // and frame are set because a style may place the edit field differently for them.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The label is drawn one pixel in from either side of the field.
    const int room = field.width() - 2;
    const int needed = box->fontMetrics().horizontalAdvance(box->currentText());
    // A field of 102 px leaves room for 100: a text of exactly 100 px passes and one of 101 is
    // reported.
    if (needed <= room)
        return QString();
    return QStringLiteral("%1: \"%2\" needs %3 px, the field has %4").arg(box->objectName(), box->currentText()).arg(needed).arg(room);
}

namespace {
bool pixelsDiffer(const QImage &a, const QImage &b, int x, int y)
{
    const QColor c = a.pixelColor(x, y), d = b.pixelColor(x, y);
    // The three channel differences are added up, so small shifts in shade do not count: a grey of
    // 200 against 190 gives 30 and is the same, against 189 it gives 33 and differs.
    return qAbs(c.red() - d.red()) + qAbs(c.green() - d.green()) + qAbs(c.blue() - d.blue()) > 30;
}

// The box's text taken away (and put back when `restore` is set).
void setBoxText(QComboBox *box, int index, const QString &text, bool restore)
{
    // Keeps slots connected to the box from running while its text is changed for the picture. The
    // line edit sends signals of its own and needs a blocker of its own.
    const QSignalBlocker blockBox(box);
    if (QLineEdit *edit = box->lineEdit()) {
        const QSignalBlocker blockEdit(edit);
        edit->setText(restore ? text : QString());
    } else {
        // A box that is not editable shows the text of its current entry, so it is emptied by
        // selecting none, and the saved index brings the text back.
        box->setCurrentIndex(restore ? index : -1);
    }
}
} // namespace

// Grabs the box with and without its text; the pixels that differ are the text's ink. From that
// ink it tells whether the text runs under the arrow, is missing, or is cut off without an
// ellipsis. The box is not const because its text is taken away for the second picture.
QString comboTextBeforeArrow(QComboBox *box)
{
    const QString name = box->objectName().isEmpty() ? QStringLiteral("box") : box->objectName();
    const QString text = box->lineEdit() ? box->lineEdit()->text() : box->currentText();
    const int index = box->currentIndex();
    const QImage drawn = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    setBoxText(box, index, text, false);
    const QImage bare = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Put back before the first return, so the box keeps its text whatever the outcome.
    setBoxText(box, index, text, true);
    // The pixel comparison below uses one set of coordinates for both images, so they must be
    // equal in size.
    if (drawn.size() != bare.size() || drawn.isNull())
        return name + QStringLiteral(": the box could not be grabbed twice alike");
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    // The style answers in logical pixels and the images are in device pixels: at a ratio of 2 an
    // arrow at 80 begins at image column 160. The text widths below are scaled the same way.
    const qreal ratio = drawn.devicePixelRatio();
    const int arrowLeft = int(box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box).left() * ratio);
    int firstInk = -1, lastInk = -1;
    // Goes column by column from the left, so the first differing pixel gives the left edge of the
    // ink and the last one the right edge.
    for (int x = 0; x < drawn.width(); ++x)
        for (int y = 0; y < drawn.height(); ++y) {
            if (!pixelsDiffer(drawn, bare, x, y))
                continue;
            if (x >= arrowLeft)
                return QStringLiteral("%1: \"%2\" is drawn under the arrow (x %3, the arrow from %4)").arg(name, text).arg(x).arg(arrowLeft);
            if (firstInk < 0)
                firstInk = x;
            lastInk = x;
        }
    // No ink at all is right for an empty text and an error for any other.
    if (lastInk < 0)
        return text.isEmpty() ? QString() : QStringLiteral("%1: \"%2\" is not drawn").arg(name, text);
    const QFontMetrics metrics = box->lineEdit() ? box->lineEdit()->fontMetrics() : box->fontMetrics();
    const int whole = int(metrics.horizontalAdvance(text) * ratio);
    const int lastGlyph = int(metrics.horizontalAdvance(text.right(1)) * ratio);
    // The ink may fall short of the text's advance by a quarter of the last glyph, but at least 3
    // px. With a text of 100 px and a last glyph of 16, ink of 96 px still counts as whole.
    if (lastInk - firstInk + 1 >= whole - qMax(3, lastGlyph / 4))
        return QString(); // drawn whole (the glyphs' side bearings aside)
    // Cut short: the text ends in "…", its last dots on one line a few rows high (a glyph cut
    // off has strokes from top to bottom there).
    const int dots = qMax(2, int(metrics.horizontalAdvance(QChar(0x2026)) * ratio * 3 / 5));
    // Start values outside the image, so that the first inked pixel sets both. Column lastInk is
    // within the range scanned and has ink, so they are set by the end.
    int top = drawn.height(), bottom = -1;
    // Looks at about the last three fifths of an ellipsis: if it is 15 px wide, at the 9 columns
    // that end at lastInk.
    for (int x = qMax(firstInk, lastInk - dots + 1); x <= lastInk; ++x)
        for (int y = 0; y < drawn.height(); ++y)
            if (pixelsDiffer(drawn, bare, x, y)) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    // A quarter of the font height, at least 3 px. With a height of 20, an end 5 rows high passes
    // as dots and one of 6 is taken for a cut glyph.
    const int dotHeight = qMax(3, int(metrics.height() * ratio) / 4);
    if (bottom - top + 1 > dotHeight)
        return QStringLiteral("%1: \"%2\" is cut off without \"…\" (%3 of %4 px drawn, its end %5 px high)")
            .arg(name, text).arg(lastInk - firstInk + 1).arg(whole).arg(bottom - top + 1);
    return QString();
}

QString labelTextFits(const QLabel *label)
{
    // contentsRect() already leaves out the frame but not the label's margin, which applies on
    // both sides. The text is measured as a single line.
    const int room = label->contentsRect().width() - 2 * label->margin();
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    if (needed <= room)
        return QString();
    return QStringLiteral("%1: \"%2\" needs %3 px, the label has %4").arg(label->objectName(), label->text()).arg(needed).arg(room);
}

QString wholeRows(const QTableWidget *table, int headerHeight, int rowHeight)
{
    const QHeaderView *header = table->horizontalHeader();
    // A hidden header is not measured, though headerHeight still counts in the table's height
    // below.
    if (!header->isHidden() && header->height() != headerHeight)
        return QStringLiteral("%1: the header is %2 px high, not %3").arg(table->objectName()).arg(header->height()).arg(headerHeight);
    const int h = table->height();
    // With a header of 30 and rows of 24, heights 32, 56 and 80 pass, while 60 leaves 4 over. The
    // first condition is needed because a height of 8 would give -24, whose remainder is 0 as
    // well. rowHeight must not be 0.
    if (h >= headerHeight + 2 && (h - headerHeight - 2) % rowHeight == 0)
        return QString();
    return QStringLiteral("%1: height %2 is not %3 + 2 + %4 n").arg(table->objectName()).arg(h).arg(headerHeight).arg(rowHeight);
}

namespace {
int indicatorX(const QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    // Global coordinates, because the boxes compared have different parents.
    return box->mapToGlobal(r.topLeft()).x();
}
} // namespace

QString selectAllUnderRows(const QCheckBox *selectAll, const QTableWidget *table)
{
    // The check box in the first cell stands for those of the other rows; a table without rows, or
    // with another widget there, is reported and not passed.
    const auto *row = table->rowCount() > 0 ? qobject_cast<const QCheckBox *>(table->cellWidget(0, 0)) : nullptr;
    if (!row)
        return QStringLiteral("%1: no check box in row 0").arg(table->objectName());
    const int a = indicatorX(selectAll), b = indicatorX(row);
    if (qAbs(a - b) <= 1)
        return QString();
    return QStringLiteral("%1: the select-all indicator is at x %2, the rows' at %3").arg(table->objectName()).arg(a).arg(b);
}

QString columnsInsideViewport(const QTableWidget *table)
{
    const int room = table->viewport()->width();
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->isColumnHidden(c))
            continue;
        // sectionPosition() does not include the scroll offset, so the result is the same wherever
        // the table is scrolled to.
        const int right = table->horizontalHeader()->sectionPosition(c) + table->columnWidth(c);
        if (right > room)
            return QStringLiteral("%1: column %2 ends at %3, the viewport is %4 wide").arg(table->objectName()).arg(c).arg(right).arg(room);
    }
    // Asks the view itself as well, since its scroll range can be above 0 though each column ended
    // inside the viewport.
    if (table->horizontalScrollBar()->maximum() > 0)
        return QStringLiteral("%1: the columns need a horizontal scroll bar").arg(table->objectName());
    return QString();
}

namespace {

// The font of the header sections as the nearest style sheet with a "QHeaderView::section" rule
// gives it (size, weight and family), else the header's own font.
QFont sectionFont(const QHeaderView *header)
{
    QFont font = header->font();
    // Walks from the header up through its parents and stops at the first sheet with the rule.
    // What that rule leaves out stays as in the header's font and is not looked for further up.
    for (const QWidget *w = header; w; w = w->parentWidget()) {
        const QString sheet = w->styleSheet();
        // The selector is matched with the brace directly after it, ignoring case.
        const int at = sheet.indexOf(QLatin1String("QHeaderView::section{"), 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const QString rule = sheet.mid(at, sheet.indexOf(QLatin1Char('}'), at) - at);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("font-size:\\s*(\\d+)px")).match(rule);
        if (size.hasMatch())
            font.setPixelSize(size.captured(1).toInt());
        const QRegularExpressionMatch family =
            QRegularExpression(QStringLiteral("font-family:\\s*'([^']+)'"), QRegularExpression::CaseInsensitiveOption).match(rule);
        if (family.hasMatch())
            font.setFamily(family.captured(1));
        if (rule.contains(QLatin1String("font-weight:bold")))
            font.setBold(true);
        break;
    }
    return font;
}

} // namespace

QString headersFit(const QTableWidget *table)
{
    const QHeaderView *header = table->horizontalHeader();
    const QFontMetrics metrics(sectionFont(header));
    // The section's borders and a little air; the sorted section also shows its arrow (13 px
    // and 5 px of padding in the program's header styles).
    constexpr int kFrame = 6, kArrow = 18;
    for (int c = 0; c < table->columnCount(); ++c) {
        // A column without a header item has no text to measure here.
        if (table->isColumnHidden(c) || !table->horizontalHeaderItem(c))
            continue;
        const QString text = table->horizontalHeaderItem(c)->text();
        int needed = 0;
        // A heading may have several lines and the widest decides: lines of 40 and 52 px need 58
        // with the frame, and 76 when the column is also the sorted one.
        for (const QString &line : text.split(QLatin1Char('\n')))
            needed = qMax(needed, metrics.horizontalAdvance(line) + kFrame);
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
            needed += kArrow;
        if (header->sectionSize(c) < needed)
            return QStringLiteral("%1: column %2 \"%3\" is %4 wide, its header needs %5")
                .arg(table->objectName()).arg(c).arg(text).arg(header->sectionSize(c)).arg(needed);
    }
    return QString();
}

QString insideFrame(const QWidget *child, const QWidget *parent, int frame)
{
    // The border is taken off each side: a parent of 200 by 100 with a frame of 1 allows 198 by 98
    // from (1,1).
    const QRect allowed = parent->rect().adjusted(frame, frame, -frame, -frame);
    // mapTo() requires parent to be an ancestor of child, though not its direct parent.
    const QRect at(child->mapTo(parent, QPoint(0, 0)), child->size());
    if (allowed.contains(at))
        return QString();
    return QStringLiteral("%1 at (%2,%3 %4x%5) is not inside (%6,%7 %8x%9)")
        .arg(child->objectName()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
        .arg(allowed.x()).arg(allowed.y()).arg(allowed.width()).arg(allowed.height());
}

namespace {
// Where the style draws the tick box of an entry of a list, in the list's viewport: the item's
// option as the list's delegate fills it in.
class TickBoxPlace : public QStyledItemDelegate
{
public:
    // Derived from the delegate because initStyleOption() is protected there. That call takes the
    // check state from the index, which tells the style that there is a tick box to place.
    QRect of(const QAbstractItemView *view, const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.rect = view->visualRect(index);
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        initStyleOption(&option, index);
        return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    }
};

// Shares of light (all channels above 200) and of blue (blue well above red) pixels in a rectangle.
struct PixelShares
{
    double light = 0;
    double blue = 0;
};

PixelShares pixelShares(const QImage &image, const QRect &rect)
{
    // Clipped to the image so that no pixel outside it is read, and the shares refer to the
    // clipped area.
    const QRect area = rect.intersected(image.rect());
    int light = 0, blue = 0, total = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++total) {
            const QColor c = image.pixelColor(x, y);
            light += qMin(c.red(), qMin(c.green(), c.blue())) > 200;
            blue += c.blue() - c.red() > 100;
        }
    // An area with no pixels gives zero for both shares, which tickBoxesShown() accepts for
    // neither state, so a tick box outside the picture is reported.
    return total ? PixelShares{double(light) / total, double(blue) / total} : PixelShares{};
}
} // namespace

// Compares the open list's tick boxes in a picture of the screen with the check states in the
// model. origin is the global position of the picture's top left corner: a place at global
// (500,300) with origin (400,200) is looked up from (102,102), after the 2 px inset. One picture
// pixel must equal one unit of global coordinates.
QString tickBoxesShown(const QImage &screen, const QPoint &origin, const QComboBox *box)
{
    const QAbstractItemView *view = box->view();
    if (!view->isVisible())
        return QStringLiteral("%1: the list is not open").arg(box->objectName());
    QStringList faults;
    for (int row = 0; row < box->count(); ++row) {
        const QModelIndex index = box->model()->index(row, box->modelColumn());
        const QRect place = TickBoxPlace().of(view, index);
        // contains() wants the whole tick box, so one that is only partly scrolled out is skipped
        // too.
        if (place.isEmpty() || !view->viewport()->rect().contains(place))
            continue; // scrolled out of the list
        // Inside the box's outline.
        const QRect inside(view->viewport()->mapToGlobal(place.topLeft()) - origin + QPoint(2, 2), place.size() - QSize(4, 4));
        const PixelShares shares = pixelShares(screen, inside);
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // A checked box must be blue and also show some light for its mark, so a plain blue square
        // fails. Of 81 pixels, 5 light ones (6.2%) are enough and 4 (4.9%) are not. An unchecked
        // box must be almost entirely light.
        const bool right = checked ? shares.blue > 0.4 && shares.light > 0.05 : shares.light > 0.9;
        // Collects the wrong entries and goes on, so that one message names them together.
        if (!right)
            faults << QStringLiteral("%1 \"%2\" (%3): %4% light, %5% blue")
                          .arg(box->objectName(), box->itemText(row), checked ? QStringLiteral("checked") : QStringLiteral("unchecked"))
                          .arg(qRound(shares.light * 100))
                          .arg(qRound(shares.blue * 100));
    }
    return faults.join(QStringLiteral("; "));
}

// The share of the rectangle that stands out from the background, by the same limit of 30 as
// pixelsDiffer(): 25 differing pixels in a 10 by 10 area give 0.25. A rectangle wholly outside the
// image gives 0, the same as one with nothing drawn.
double drawnShare(const QImage &image, const QRect &rect, const QColor &background)
{
    const QRect area = rect.intersected(image.rect());
    qint64 drawn = 0, total = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++total) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                    + qAbs(c.blue() - background.blue()) > 30)
                ++drawn;
        }
    return total ? double(drawn) / total : 0.0;
}

} // namespace testutil
