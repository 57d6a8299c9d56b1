// The picture control used by every window.
#include "picturebox.h"

#include "ui/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureBox::setPicture(const QImage& image)
{
    // A source still waiting is dropped unasked, so the picture set last wins.
    m_source = nullptr;
    m_image = image;
    // drawnAt() compares only size and pixel ratio, so an old copy left here would be shown for a
    // new picture of the same drawn size.
    m_drawn = QImage();
    applyAutoSize();
    update();
}

void PictureBox::setPictureSource(std::function<QImage()> source)
{
    // A sizing box needs the picture's size now, and a shown one the picture.
    if (m_autoSize || isVisible()) {
        setPicture(source());
        return;
    }
    m_image = QImage();
    m_drawn = QImage();
    m_source = std::move(source);
    update();
}

void PictureBox::takePictureFromSource() const
{
    // The source is emptied before it runs, so it is asked once even if it calls back into this
    // box.
    if (m_source)
        m_image = std::exchange(m_source, nullptr)();
}

const QImage& PictureBox::picture() const
{
    takePictureFromSource();
    return m_image;
}

void PictureBox::clear()
{
    setPicture(QImage());
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        takePictureFromSource();
    applyAutoSize();
}

void PictureBox::applyAutoSize()
{
    // An empty picture leaves the size alone. A hidden widget gets its resize event only when
    // shown, so the signal is sent here as well; listeners must bear hearing it twice for one
    // size.
    if (m_autoSize && !m_image.isNull() && size() != m_image.size()) {
        resize(m_image.size());
        emit sizeChanged();
    }
}

QRect PictureBox::pictureRect() const
{
    takePictureFromSource();
    if (m_image.isNull())
        return {};
    // With proportional and centred in an area of 200 by 200, a picture of 400 by 300 becomes 200
    // by 150 at (0, 25), and one of 100 by 50 keeps its size at (50, 75). With stretch added the
    // small one grows to 200 by 100 at (0, 50).
    const QSize area = size();
    QSize s = m_image.size();
    if (m_stretch)
        s = area;
    if (m_stretch && m_proportional)
        s = m_image.size().scaled(area, Qt::KeepAspectRatio);
    else if (m_proportional && (s.width() > area.width() || s.height() > area.height()))
        s = m_image.size().scaled(area, Qt::KeepAspectRatio); // shrinks, never blows a small picture up
    QPoint at(0, 0);
    // Negative for an unscaled picture larger than the box, which is then cut evenly on both
    // sides.
    if (m_center)
        at = QPoint((area.width() - s.width()) / 2, (area.height() - s.height()) / 2);
    return QRect(at, s);
}

void PictureBox::showEvent(QShowEvent* event)
{
    takePictureFromSource();
    QWidget::showEvent(event);
}

void PictureBox::setBackdrop(PictureBox* behind)
{
    m_backdrop = behind;
    // Tells Qt that the paint covers the whole area itself, which is why paintEvent() must fill
    // whatever the picture leaves free.
    setAttribute(Qt::WA_OpaquePaintEvent, behind != nullptr);
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    takePictureFromSource();
    if (m_image.isNull() && !m_backdrop)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = pictureRect();
    if (m_backdrop) {
        // An opaque picture needs nothing beneath it; one with an alpha channel needs the backdrop
        // there too.
        QRegion free = event->region();
        if (!m_image.isNull() && !m_image.hasAlphaChannel())
            free -= r;
        paintBackdrop(p, free);
        // paintBackdrop() leaves the clip on its last rectangle, which would cut the picture.
        p.setClipping(false);
        if (m_image.isNull())
            return;
    }
    if (r.size() == m_image.size())
        p.drawImage(r.topLeft(), m_image);
    else if (m_keepDrawn) {
        // Rectangle by rectangle: a copy clipped to a region of several is done pixel by pixel.
        const QImage& drawn = drawnAt(r.size());
        for (const QRect& part : event->region()) {
            p.setClipRect(part);
            p.drawImage(r.topLeft(), drawn);
        }
    } else
        p.drawImage(r, m_image);
}

// What the window would show here without this box: its own background, then the backdrop as
// the backdrop's paint draws it.
void PictureBox::paintBackdrop(QPainter& p, const QRegion& region)
{
    if (region.isEmpty())
        return;
    QWidget* below = parentWidget();
    const QBrush background = below && below->autoFillBackground() ? below->palette().brush(below->backgroundRole())
                                                                   : palette().brush(QPalette::Window);
    // This call also makes the backdrop take a waiting picture, which the direct uses of its
    // m_image below rely on.
    const QRect behind = m_backdrop->pictureRect();
    // Converted by way of the window, since the two boxes need not share a parent.
    const QRect at(mapFrom(window(), m_backdrop->mapTo(window(), behind.topLeft())), behind.size());
    for (const QRect& part : region) {
        p.setClipRect(part);
        if (!at.contains(part))
            p.fillRect(part, background);
        if (behind.isEmpty())
            continue;
        if (behind.size() == m_backdrop->m_image.size())
            p.drawImage(at.topLeft(), m_backdrop->m_image);
        else
            p.drawImage(at.topLeft(), m_backdrop->drawnAt(behind.size()));
    }
}

// Drawn by the painter as a paint would draw it, so that the copy shows the same pixels.
const QImage& PictureBox::drawnAt(QSize size)
{
    // The copy is made in device pixels: 200 by 100 at a ratio of 1.5 is an image of 300 by 150,
    // which still draws as 200 by 100 and stays sharp.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (m_drawn.size() == pixels && m_drawn.devicePixelRatio() == ratio)
        return m_drawn;
    const bool alpha = m_image.hasAlphaChannel();
    m_drawn = QImage(pixels, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    m_drawn.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, which would show through the transparent parts.
    if (alpha)
        m_drawn.fill(Qt::transparent);
    QPainter p(&m_drawn);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), size), m_image);
    return m_drawn;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the box is no click, so a press can be taken back by moving off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    QWidget::mouseMoveEvent(event);
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    // Other keys go on to QWidget, which leaves them to the parent.
    if (isPressKey(event))
        click();
    else
        QWidget::keyPressEvent(event);
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sent for a resize from outside too, not only for auto-size.
    emit sizeChanged();
}
