// A picture control: shows one picture, either sizing itself to it (auto-size) or scaled
// proportionally and centred inside its own fixed area; stretched on request.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QImage& image);
    // A picture that is costly to decode and may never be needed before the window is shown
    // (a background): `source` is asked once, when the box is first shown, painted or asked
    // for its picture.
    void setPictureSource(std::function<QImage()> source);
    void clear();
    const QImage& picture() const;
    bool hasPicture() const { return !picture().isNull(); }

    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    void setProportional(bool on)
    {
        m_proportional = on;
        update();
    }
    void setCenter(bool on)
    {
        m_center = on;
        update();
    }
    void setStretch(bool on)
    {
        m_stretch = on;
        update();
    }
    // A picture drawn at another size is kept as drawn, for as long as the picture and the
    // control's size stay: a background repainted behind the controls above it is copied then,
    // not scaled again at each paint.
    void setKeepDrawn(bool on)
    {
        m_keepDrawn = on;
        m_drawn = QImage();
    }

    // Drawn over `behind`, a box lower in the same window that keeps its drawing: where this
    // one's picture leaves its area free, it copies what `behind` draws there, and the window
    // paints nothing beneath it.
    // A new picture in front of a kept background then costs the picture, not the background too.
    void setBackdrop(PictureBox* behind);

    // Where the picture is drawn inside the control.
    QRect pictureRect() const;

public slots:
    // What a click does; Leertaste and Return do it too when the picture has the focus.
    void click() { emit clicked(); }

signals:
    void sizeChanged();
    void clicked();
    // Pointer moves over the control; only emitted once mouse tracking is on.
    void mouseMoved();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyAutoSize();
    void takePictureFromSource() const;
    const QImage& drawnAt(QSize size);
    void paintBackdrop(QPainter& p, const QRegion& region);

    mutable QImage m_image;
    mutable std::function<QImage()> m_source;
    bool m_autoSize = false;
    bool m_proportional = false;
    bool m_center = false;
    bool m_stretch = false;
    bool m_keepDrawn = false;
    QImage m_drawn; // the picture scaled as the last paint drew it, when kept
    QPointer<PictureBox> m_backdrop;
};
