#pragma once

#include <QString>

class QCheckBox;
class QFont;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// Small builders for the window's controls: each names the control (its objectName) and sets
// its caption or initial text.
namespace vorlat {
class LogView;
}

namespace vorlat::ui {

QGroupBox* Group(QWidget* parent, const char* name, const QString& caption);
QLineEdit* Edit(QWidget* parent, const char* name, const QString& text);
QPushButton* Button(QWidget* parent, const char* name, const QString& caption);
// The small "?" buttons beside a path.
QPushButton* PickButton(QWidget* parent, const char* name, const QString& caption = "?");
QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool checked);
QLabel* Label(QWidget* parent, const char* name, const QString& caption);
QFrame* Panel(QWidget* parent, const char* name);
QPlainTextEdit* Memo(QWidget* parent, const char* name);
// A font given as the toolkit's character height in pixels.
QFont Tahoma(int pixelHeight);
// A page of tabs with its caption.
QWidget* AddPage(QTabWidget* tabs, const char* name, const QString& caption);
// A log view that fills its group.
LogView* LogIn(QGroupBox* group, const char* name);
// Places a path edit and its button in one row of a group.
QHBoxLayout* EditRow(QLineEdit* edit, QWidget* button = nullptr);

}  // namespace vorlat::ui
