#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace vorlat {

// A captioned group of radio buttons laid out in columns, addressed by item index.
class RadioGroup final : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    // The checked item, -1 when none is.
    int ItemIndex() const;
    // Out-of-range indexes are clamped to -1 .. count-1; -1 unchecks every item.
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Item(int index) const { return buttons_[static_cast<std::size_t>(index)]; }

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace vorlat
