/*
 * Creates one radio button per caption and uses its position in the list as its id in the button
 * group, so ids, button order and item indexes agree.
 */
#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace vorlat {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    // Rounds up, and needs columns above zero: 5 items in 2 columns give (5 + 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        // Fills column by column: with 3 rows, item 4 lands in row 1, column 1.
        layout->addWidget(button, i % rows, i / rows);
        buttons_.push_back(button);
    }
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    // With no items the upper bound is also -1, so any index ends up clearing.
    index = std::clamp(index, -1, Count() - 1);
    if (index >= 0) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that while clearing.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_) button->setChecked(false);
    group_->setExclusive(true);
}

}  // namespace vorlat
