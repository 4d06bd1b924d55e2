#pragma once

#include "app/LongOperationFrame.h"
#include "app/TFormVorlat.h"

namespace vorlat {

// The bracket of a search-tab command: the five search buttons are disabled, and while the
// command pumps messages the commands that would change the rows under it are held off too
// ("Поиск в найденном", the popup items, Del and the details click), so that the order of the
// rows and their alignment always hold.
class SearchBracket {
public:
    explicit SearchBracket(TFormVorlat& window);
    ~SearchBracket();
    SearchBracket(const SearchBracket&) = delete;
    SearchBracket& operator=(const SearchBracket&) = delete;

private:
    TFormVorlat& window_;
    LongOperationFrame frame_;
};

}  // namespace vorlat
