/*
 * Supplies the wording for each audit state and the small sums over map cells. The words are fixed
 * 1251 literals, so the views handed out stay valid for the whole run.
 */
#include "collection/AuditStates.h"

#include <algorithm>

#include "platform/Cp1251Literal.h"

namespace vorlat {
namespace {

inline constexpr Cp1251Literal kHeld{"есть"};
inline constexpr Cp1251Literal kWrongSize{"неверный размер"};
inline constexpr Cp1251Literal kDamaged{"повреждён"};
inline constexpr Cp1251Literal kUnreadable{"не читается"};
inline constexpr Cp1251Literal kUnfinished{"не докачан"};
inline constexpr Cp1251Literal kMissing{"нет"};
inline constexpr Cp1251Literal kNotInCatalogue{"нет в каталоге"};

}  // namespace

std::string_view AuditStateName(AuditState state) {
    switch (state) {
        case AuditState::Held:
            return kHeld;
        case AuditState::WrongSize:
            return kWrongSize;
        case AuditState::Damaged:
            return kDamaged;
        case AuditState::Unreadable:
            return kUnreadable;
        case AuditState::Unfinished:
            return kUnfinished;
        case AuditState::Missing:
            return kMissing;
        case AuditState::NotInCatalogue:
            return kNotInCatalogue;
    }
    // The switch has no default, so compilers can warn when a new state lacks its word; only a
    // value outside the enum gets here.
    return {};
}

std::uint32_t CoverageCell::Records() const {
    std::uint32_t records = 0;
    // Stray files are no catalogue records: 5 held, 2 missing and 3 not in the catalogue make 7.
    for (std::size_t s = 0; s < kAuditStateCount; ++s)
        if (static_cast<AuditState>(s) != AuditState::NotInCatalogue) records += counts[s];
    return records;
}

bool CoverageTable::HasBoth() const {
    const auto fiction = [](const CoverageCell& cell) {
        return cell.collection == Collection::Fiction;
    };
    // An empty table gives false, because any_of finds nothing in it.
    return std::any_of(cells.begin(), cells.end(), fiction) &&
           !std::all_of(cells.begin(), cells.end(), fiction);
}

}  // namespace vorlat
