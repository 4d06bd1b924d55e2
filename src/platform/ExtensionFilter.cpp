/*
 * Matches an extension against a typed list by substring search; its reused buffers bar concurrent
 * calls on one object.
 */
#include "platform/ExtensionFilter.h"

#include "platform/Cp1251.h"
#include "platform/FastUtf8.h"

namespace vorlat {

ExtensionFilter::ExtensionFilter(std::string_view typed)
    : active_(!Trim(typed).empty()), list_(1, ';') {
    list_.append(typed);
    UpperCaseInPlace(list_);
}

bool ExtensionFilter::Passes(std::string_view extension, bool fromUtf8) {
    if (!active_) return true;
    if (fromUtf8) {
        // The 1251 form is never longer than its UTF-8 source, so this size suffices.
        converted_.resize(extension.size());
        converted_.resize(ConvertValidUtf8ToCp1251(extension, converted_.data()));
        extension = converted_;
    }
    key_.assign(1, ';');
    key_ += Trim(extension);
    key_ += ';';
    UpperCaseInPlace(key_);
    return list_.find(key_) != std::string::npos;
}

}  // namespace vorlat
