#include "runtime/togglebutton.h"

#include <QBitmap>
#include <QPainter>

namespace runtime {

namespace {

// The light grey a graphical button masks out unless told otherwise.
constexpr QColor DefaultMaskColor(192, 192, 192);

// How far a pressed face and caption move down and right, and how much darker it gets:
// enough to tell a checked button at a glance on a dark picture.
constexpr int PressedOffset = 1;
constexpr QColor PressedShade(0, 0, 0, 110);

constexpr int CaptionMargin = 4;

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

void ToggleButton::drawCaption(QPainter &painter, int offset) const
{
    const QRect captionArea
            = rect().adjusted(CaptionMargin, 2, -CaptionMargin, -2).translated(offset, offset);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextHideMnemonic;

    painter.setFont(font());
    painter.setPen(m_foreColor);
    painter.drawText(captionArea, flags, text());

    if (hasFocus()) {
        // A dotted frame round the caption, in the caption's colour: the style's own focus
        // frame is drawn for light faces and gets lost on the dark picture.
        const QRect around = painter.boundingRect(captionArea, flags, text())
                                     .adjusted(-2, -1, 1, 0)
                                     .intersected(rect().adjusted(3, 3, -4, -4));
        painter.setPen(QPen(m_foreColor, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(around);
    }
}

} // namespace runtime
