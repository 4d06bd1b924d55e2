/*
 * Builds the window's Qt controls with their names, captions and starting state already set.
 * Ownership goes through the Qt parent: most builders hand the parent to the constructor, while a
 * page gets its parent from the tab widget and a row from the layout it is later added to. The
 * pointers returned are therefore for wiring up, not for deleting.
 */
#include "app/WidgetFactory.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/LogView.h"

namespace vorlat::ui {

QGroupBox* Group(QWidget* parent, const char* name, const QString& caption) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    return group;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter pressed in
    // an edit could then click it.
    button->setAutoDefault(false);
    return button;
}

QPushButton* PickButton(QWidget* parent, const char* name, const QString& caption) {
    QPushButton* button = Button(parent, name, caption);
    // A caption of one character or none gets a fixed 32 pixels; a longer one keeps the width Qt
    // works out from its text.
    if (caption.size() <= 1) button->setFixedWidth(32);
    return button;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Set before the caller can connect to the box, so the starting state triggers none of its
    // slots.
    box->setChecked(checked);
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QFrame* Panel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    return memo;
}

QFont Tahoma(int pixelHeight) {
    QFont font(QStringLiteral("Tahoma"));
    // Sized in pixels, not points, so the screen's DPI setting does not change the height asked
    // for.
    font.setPixelSize(pixelHeight);
    return font;
}

QWidget* AddPage(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    // addTab takes over the page, which was made without a parent.
    tabs->addTab(page, caption);
    return page;
}

// The layout installs itself on the group, and a widget holds only one, so the group must come
// without a layout.
LogView* LogIn(QGroupBox* group, const char* name) {
    auto* log = new LogView(group);
    log->setObjectName(name);
    (new QVBoxLayout(group))->addWidget(log);
    return log;
}

QHBoxLayout* EditRow(QLineEdit* edit, QWidget* button) {
    auto* row = new QHBoxLayout;
    // Tight rows leave the height to the log below them.
    row->setContentsMargins(6, 2, 6, 2);
    // Stretch 1 gives the edit all spare width; the button keeps its own.
    row->addWidget(edit, 1);
    if (button) row->addWidget(button);
    return row;
}

}  // namespace vorlat::ui
