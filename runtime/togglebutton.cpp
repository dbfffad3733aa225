#include "runtime/togglebutton.h"

#include <QBitmap>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace runtime {

namespace {

// The light grey a graphical button masks out unless told otherwise.
constexpr QColor DefaultMaskColor(192, 192, 192);

// How far a pressed face and caption move down and right, and how much darker it gets:
// enough to tell a checked button at a glance on a dark picture.
constexpr int PressedOffset = 1;
constexpr QColor PressedShade(0, 0, 0, 110);

// The bevel takes the two outermost pixels on each side, and the focus frame runs at most
// on the third; the caption keeps inside both.
constexpr int FocusFrameInset = 3;
constexpr int CaptionInset = FocusFrameInset + 1;

constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextHideMnemonic;

// Smaller than this a caption is no longer read; one still too long is drawn at this size.
constexpr int SmallestCaptionPixelSize = 7;

QFont oneStepSmaller(QFont font)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    else
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

ToggleButton::ToggleButton(QWidget *parent) :
    QPushButton(parent),
    m_foreColor(palette().color(QPalette::ButtonText)),
    m_backColor(palette().color(QPalette::Button)),
    m_maskColor(DefaultMaskColor)
{
    setCheckable(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

short ToggleButton::Value() const
{
    return isChecked() ? 1 : 0;
}

void ToggleButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    updateFace();
}

void ToggleButton::setForeColor(const QColor &color)
{
    m_foreColor = color;
    update();
}

void ToggleButton::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void ToggleButton::setMaskColor(const QColor &color)
{
    m_maskColor = color;
    updateFace();
}

void ToggleButton::setUseMaskColor(bool use)
{
    m_useMaskColor = use;
    updateFace();
}

void ToggleButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    updateFace();
}

void ToggleButton::updateFace()
{
    // Only a masked face needs pixels of its own; every other button draws its part of the
    // shared picture, so that thirty buttons hold one picture between them, not thirty.
    m_face = QPixmap();
    if (!m_picture.isNull() && m_useMaskColor) {
        m_face = m_picture.copy(shownPart());
        m_face.setMask(m_face.createMaskFromColor(m_maskColor, Qt::MaskInColor));
    }
    update();
}

QRect ToggleButton::shownPart() const
{
    // The picture keeps its own size; the button shows the middle of it.
    QRect shown(QPoint(0, 0), size());
    shown.moveCenter(m_picture.rect().center());
    return shown;
}

void ToggleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool sunken = isChecked() || isDown();
    const int offset = sunken ? PressedOffset : 0;

    painter.fillRect(rect(), m_backColor);
    if (!m_face.isNull())
        painter.drawPixmap(offset, offset, m_face);
    else if (!m_picture.isNull())
        painter.drawPixmap(QPoint(offset, offset), m_picture, shownPart());
    if (sunken)
        painter.fillRect(rect(), PressedShade);
    drawBevel(painter, sunken);
    drawCaption(painter, offset);
}

void ToggleButton::drawBevel(QPainter &painter, bool sunken) const
{
    const QColor light(255, 255, 255, 150);
    const QColor shadow(0, 0, 0, 200);
    const QColor topLeft = sunken ? shadow : light;
    const QColor bottomRight = sunken ? light : shadow;
    const QRect outer = rect();

    // Two pixels wide, as a classic 3D button: the outer line strong, the inner one soft.
    for (int inset = 0; inset < 2; ++inset) {
        const QRect r = outer.adjusted(inset, inset, -inset, -inset);
        QColor tl = topLeft;
        QColor br = bottomRight;
        if (inset == 1) {
            tl.setAlpha(tl.alpha() / 2);
            br.setAlpha(br.alpha() / 2);
        }
        painter.setPen(tl);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(br);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

QRect ToggleButton::captionArea(int offset) const
{
    // As much smaller on the bottom and right as a press moves it, so that a pressed
    // caption stays inside the frames too.
    return rect()
            .adjusted(CaptionInset, CaptionInset, -CaptionInset - PressedOffset,
                      -CaptionInset - PressedOffset)
            .translated(offset, offset);
}

// Every button has the same fixed size, whatever the desktop's font; so a caption that the
// font makes too long for its face is drawn smaller, on this button alone.
QFont ToggleButton::captionFont() const
{
    const QRect area = captionArea(0);
    QFont fitted = font();
    while (!captionFits(fitted, area) && QFontInfo(fitted).pixelSize() > SmallestCaptionPixelSize)
        fitted = oneStepSmaller(fitted);
    return fitted;
}

bool ToggleButton::captionFits(const QFont &font, const QRect &area) const
{
    const QRect needed = QFontMetrics(font, this).boundingRect(area, CaptionFlags, text());
    return needed.width() <= area.width() && needed.height() <= area.height();
}

void ToggleButton::drawCaption(QPainter &painter, int offset) const
{
    const QRect area = captionArea(offset);
    painter.setFont(captionFont());
    painter.setPen(m_foreColor);
    painter.drawText(area, CaptionFlags, text());

    if (hasFocus()) {
        // A dotted frame round the caption, in the caption's colour: the style's own focus
        // frame is drawn for light faces and gets lost on the dark picture. A stroked
        // rectangle reaches one pixel past its right and bottom edges.
        const QRect widest = rect().adjusted(FocusFrameInset, FocusFrameInset, -FocusFrameInset - 1,
                                             -FocusFrameInset - 1);
        const QRect around = painter.boundingRect(area, CaptionFlags, text())
                                     .adjusted(-2, -1, 1, 0)
                                     .intersected(widest);
        painter.setPen(QPen(m_foreColor, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(around);
    }
}

} // namespace runtime
