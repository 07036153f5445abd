#pragma once
// Vectors edited as a row of plain text fields, one per component: two doubles (iVec2dWidget),
// three doubles (iVec3dWidget), three floats (iVec3fWidget) and three angles shown in degrees
// and held in radians (iRotation3dWidget).
//
// Each widget holds its value and reports a change (valueChanged with the whole value) only when
// a component really changes: setValue rewrites every field (six significant digits) but emits
// only for a new value; a field whose editing finished gives its component the number it reads
// (a text that is no number reads as 0). The fields share one double validator in the neutral
// format (a point as decimal separator, whatever the locale), so a user cannot type text that
// is no number; text set from code can still be anything.
//
// GUI thread only.

#include "ambrel_export.h"

#include <QMetaType>
#include <QWidget>

#include <osg/Vec2d>
#include <osg/Vec3>
#include <osg/Vec3d>

class QLineEdit;
class QValidator;

class AMBREL_EXPORT iVec2dWidget : public QWidget {
    Q_OBJECT

public:
    iVec2dWidget();
    ~iVec2dWidget() override;

    osg::Vec2d getValue() const { return m_value; }
    // The field of component i (0 or 1), null for any other index.
    QLineEdit* lineEditAt(int i) const;
    // Replaces the stored pointer of component i only: the caller places and connects the field.
    void setLineEditAt(QLineEdit* edit, int i);
    const QValidator* getValidator() const { return m_validator; }
    // Replaces the stored pointer only; the fields keep the validator they were built with.
    void setValidator(const QValidator* validator) { m_validator = validator; }

public Q_SLOTS:
    void setValue(osg::Vec2d v);
    void text1EditingFinished();
    void text2EditingFinished();

Q_SIGNALS:
    void valueChanged(osg::Vec2d v);

private:
    void componentFinished(int i);

    osg::Vec2d m_value{0.0, 0.0};
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    const QValidator* m_validator = nullptr;
};

class AMBREL_EXPORT iVec3dWidget : public QWidget {
    Q_OBJECT

public:
    iVec3dWidget();
    ~iVec3dWidget() override;

    osg::Vec3d getValue() const { return m_value; }
    QLineEdit* lineEditAt(int i) const;
    void setLineEditAt(QLineEdit* edit, int i);
    const QValidator* getValidator() const { return m_validator; }
    void setValidator(const QValidator* validator) { m_validator = validator; }

public Q_SLOTS:
    virtual void setValue(osg::Vec3d v);
    virtual void text1EditingFinished();
    virtual void text2EditingFinished();
    virtual void text3EditingFinished();

Q_SIGNALS:
    void valueChanged(osg::Vec3d v);

protected:
    // Shows v with each component as component × times / over (in that order), then holds v
    // and emits when it is new.
    void showAndHold(const osg::Vec3d& v, double times, double over);
    // Component i becomes the number its field reads × times / over; emits when it is new.
    void componentFinished(int i, double times, double over);

private:
    osg::Vec3d m_value{0.0, 0.0, 0.0};
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QLineEdit* m_edit3 = nullptr;
    const QValidator* m_validator = nullptr;
};

class AMBREL_EXPORT iVec3fWidget : public QWidget {
    Q_OBJECT

public:
    iVec3fWidget();
    ~iVec3fWidget() override;

    osg::Vec3 getValue() const { return m_value; }
    QLineEdit* lineEditAt(int i) const;
    void setLineEditAt(QLineEdit* edit, int i);
    const QValidator* getValidator() const { return m_validator; }
    void setValidator(const QValidator* validator) { m_validator = validator; }

public Q_SLOTS:
    void setValue(osg::Vec3 v);
    void text1EditingFinished();
    void text2EditingFinished();
    void text3EditingFinished();

Q_SIGNALS:
    void valueChanged(osg::Vec3 v);

private:
    void componentFinished(int i);

    osg::Vec3 m_value{0.f, 0.f, 0.f};
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QLineEdit* m_edit3 = nullptr;
    const QValidator* m_validator = nullptr;
};

// Three angles: the fields show degrees (component × 180.0 / 3.141592653589793), the value and
// valueChanged are in radians (a typed number × 3.141592653589793 / 180.0).
class AMBREL_EXPORT iRotation3dWidget : public iVec3dWidget {
    Q_OBJECT

public:
    iRotation3dWidget();
    ~iRotation3dWidget() override;

public Q_SLOTS:
    void setValue(osg::Vec3d v) override;
    void text1EditingFinished() override;
    void text2EditingFinished() override;
    void text3EditingFinished() override;
};

Q_DECLARE_METATYPE(osg::Vec2d)
Q_DECLARE_METATYPE(osg::Vec3d)
Q_DECLARE_METATYPE(osg::Vec3)
