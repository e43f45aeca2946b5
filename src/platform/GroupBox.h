#pragma once

#include <QGroupBox>

// A frame with a caption around a group of controls. Never takes the focus.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TGroupBox(QWidget *parent) : QGroupBox(parent) { setFocusPolicy(Qt::NoFocus); }
};
