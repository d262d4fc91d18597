/*
 * Ties the [Operation] keys to fields of UseInfo through one table that serves both reading and
 * writing, so a key added there is handled both ways.
 */
#include "OperationSection.h"

#include "IniRdWr.h"

namespace {

const QString kSection = QStringLiteral("Operation");

// Read and written in this order: the flag, then the names.
const SettingsKey kOperation[] = {
    NumberKey<&TUseInfo::ThreeOrSix>("ThreeOrSix", 1),
    TextKey<&TUseInfo::Sale>("Sale", "ПРОДАЖА"),
    TextKey<&TUseInfo::SaleRev>("SaleRev", "СТОРН. ПРОДАЖА"),
    TextKey<&TUseInfo::ReFund>("ReFund", "ВОЗВРАТ"),
    TextKey<&TUseInfo::ReFundRev>("ReFundRev", "СТОРН. ВОЗВРАТ"),
    TextKey<&TUseInfo::Purchase>("Purchase", "ПОКУПКА"),
    TextKey<&TUseInfo::PurChaseRev>("PurChaseRev", "СТОРН. ПОКУПКА"),
};

}  // namespace

void ReadOperationSection() { ReadKeys(kSection, kOperation); }

void WriteOperationSection() { WriteKeys(kSection, kOperation); }

// These point into UseInfo itself, so writing through them changes the settings. N71Click pairs
// them by index with its edit fields.
std::array<ShortText<40>*, 6> OperationNames() {
  return {&UseInfo.Sale,      &UseInfo.SaleRev,  &UseInfo.ReFund,
          &UseInfo.ReFundRev, &UseInfo.Purchase, &UseInfo.PurChaseRev};
}
