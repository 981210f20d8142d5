/*
 * Maps sound event ids to scheme names and back, loads the display names of the configurable
 * events, and decides which requests must not restart a sound that is still playing. Both name
 * lookups use the one constant table: by name it is halved until the name is found, by id it is
 * scanned. The display names come from the "EVENTNAMES" resource instead, which is checked against
 * its own size before an entry is read. Nothing here keeps state between calls.
 */
#include "shell/sounds/SoundEvents.h"

#include <cstring>
#include <stdexcept>

#include "core/Resources.h"

// The order is part of the contract: EventIdByName halves this table with strcmp, so a new entry
// must go in at its byte-order place and kEventNameCount must grow with it. An underscore sorts
// after the capital letters, which is why "TYPE_CAPSLOCK" stands before
// "TYPE_CAPS_NUM_LOCK_WARNING". The ids follow no order.
const TEventName EventNames[kEventNameCount] = {
    {9000, "ABOUT"},
    {4400, "ACTIVATEDOC"},
    {2200, "AUTOCORRECT"},
    {2065, "AUTOSAVE"},
    {2070, "AUTOSAVEDDOCSFOUND"},
    {2075, "AUTOSAVEDDOCSRESTORED"},
    {4200, "BOLD"},
    {4100, "BULLET"},
    {2660, "CALCULATE"},
    {4001, "CENTER"},
    {10140, "CLICK_URL"},
    {2040, "CLOSEDOC"},
    {1003, "CONFIRMATIONMSG"},
    {2320, "COPY"},
    {2360, "CUT"},
    {2460, "DATETIME"},
    {2300, "DELETE"},
    {10020, "DRAGDROP"},
    {2120, "EMAILDOC"},
    {1001, "ERRORMSG"},
    {220, "EXIT"},
    {10080, "FORMATBYTEMPLATE"},
    {10040, "HANDCAPTURE"},
    {10060, "HANDRELEASE"},
    {8300, "HELP"},
    {3020, "HIDEALL"},
    {1002, "INFORMATIONMSG"},
    {2520, "INS"},
    {4220, "ITALIC"},
    {4003, "JUSTIFY"},
    {4000, "LEFT"},
    {10120, "MAGNGLASS_ENLARGE"},
    {10100, "MAGNGLASS_SHRINK"},
    {2180, "MISSPELLEDWORD"},
    {13000, "MOUSE_CLICK"},
    {13100, "MOUSE_DOUBLECLICK"},
    {2000, "NEWDOC"},
    {2020, "OPENDOC"},
    {2340, "PASTE"},
    {2080, "PRINTDOC"},
    {2100, "PRINTPREVIEW"},
    {2560, "REDO"},
    {4002, "RIGHT"},
    {11020, "RULER_CHANGEMARGIN"},
    {11040, "RULER_DRAGBOX"},
    {11080, "RULER_DRAGTABSTOP"},
    {11060, "RULER_PLACETABSTOP"},
    {2060, "SAVEDOC"},
    {200, "START"},
    {10000, "STARTDRAG"},
    {2160, "STATISTICS"},
    {300, "SWITCHTOOLBARCMDSET"},
    {11000, "TAB_SWITCH"},
    {2500, "TEXTFOUND"},
    {8500, "TIPS"},
    {410, "TOOLBAR_COMBOBOX_LISTDROP"},
    {400, "TOOLBAR_DROPDOWNMENU_DROP"},
    {12400, "TYPE_BREAK"},
    {12420, "TYPE_CAPSLOCK"},
    {12470, "TYPE_CAPS_NUM_LOCK_WARNING"},
    {12000, "TYPE_DEFAULTKEY"},
    {12500, "TYPE_ENDOFLINE_WARNING"},
    {12200, "TYPE_KEY_0"},
    {12201, "TYPE_KEY_1"},
    {12202, "TYPE_KEY_2"},
    {12203, "TYPE_KEY_3"},
    {12204, "TYPE_KEY_4"},
    {12205, "TYPE_KEY_5"},
    {12206, "TYPE_KEY_6"},
    {12207, "TYPE_KEY_7"},
    {12208, "TYPE_KEY_8"},
    {12209, "TYPE_KEY_9"},
    {12100, "TYPE_KEY_A"},
    {12101, "TYPE_KEY_B"},
    {12102, "TYPE_KEY_C"},
    {12103, "TYPE_KEY_D"},
    {12104, "TYPE_KEY_E"},
    {12105, "TYPE_KEY_F"},
    {12106, "TYPE_KEY_G"},
    {12107, "TYPE_KEY_H"},
    {12108, "TYPE_KEY_I"},
    {12109, "TYPE_KEY_J"},
    {12110, "TYPE_KEY_K"},
    {12111, "TYPE_KEY_L"},
    {12112, "TYPE_KEY_M"},
    {12113, "TYPE_KEY_N"},
    {12114, "TYPE_KEY_O"},
    {12115, "TYPE_KEY_P"},
    {12116, "TYPE_KEY_Q"},
    {12117, "TYPE_KEY_R"},
    {12118, "TYPE_KEY_S"},
    {12119, "TYPE_KEY_T"},
    {12120, "TYPE_KEY_U"},
    {12121, "TYPE_KEY_V"},
    {12122, "TYPE_KEY_W"},
    {12123, "TYPE_KEY_X"},
    {12124, "TYPE_KEY_Y"},
    {12125, "TYPE_KEY_Z"},
    {12430, "TYPE_NUMLOCK"},
    {12300, "TYPE_SPACE"},
    {4240, "UNDERLINE"},
    {2540, "UNDO"},
    {2380, "VAVURORUZE_APPEND"},
    {2400, "VAVURORUZE_CLEAR"},
    {2385, "VAVURORUZE_CUT"},
    {2420, "VAVURORUZE_PASTE"},
    {1000, "WARNINGMSG"},
    {2190, "ZIDADUVUD"},
};

// Binary search. "COPY" is compared with entry 54 ("TIPS"), then 27 ("INS"), then 13 ("COPY"), and
// gives 2320. strcmp stops at the first zero byte, so the lengths are compared after a match:
// "COPY" followed by a zero byte and more text gives -1.
int32_t EventIdByName(const std::string& name) {
  size_t low = 0, high = kEventNameCount;  // the half-open range still searched
  while (low < high) {
    const size_t middle = (low + high) / 2;
    const int order = std::strcmp(EventNames[middle].Name, name.c_str());
    if (order < 0) {
      low = middle + 1;
    } else if (order == 0) {
      // A name holding a zero byte is no event name.
      return std::strlen(EventNames[middle].Name) == name.size() ? EventNames[middle].Id : -1;
    } else {
      high = middle;
    }
  }
  return -1;
}

// Ids are not sorted in the table, so this walks it from the start. The returned pointer is to a
// string literal and stays valid for the whole run.
const char* EventNameById(int32_t id) {
  for (const TEventName& entry : EventNames) {
    if (entry.Id == id) return entry.Name;
  }
  return nullptr;
}

std::vector<std::pair<int32_t, std::string>> LoadEventDisplayNames() {
  const auto table = FindResourceData("EVENTNAMES", "EVENTNAMES");
  // The first four bytes hold the count, so a smaller table cannot even be asked for its length.
  if (!table || table->Size < 4) throw std::runtime_error("the EVENTNAMES resource is missing");
  const uint8_t* bytes = table->Data;
  auto le32 = [bytes](size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
  };
  const uint32_t count = le32(0);
  // Each entry must account for at least 8 bytes, 4 of them its id: 3 entries need 28 bytes. The
  // product is taken in 64 bits because a count of 0x20000000 times 8 would wrap to 0 in 32 bits
  // and pass. The test also bounds the reserve below, and refusing a count of 0 means callers get
  // at least one event.
  if (count == 0 || 4 + 8 * uint64_t(count) > table->Size) throw std::runtime_error("the EVENTNAMES resource is damaged");
  std::vector<std::pair<int32_t, std::string>> names;
  names.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // The ids follow the count without gaps, so entry 2 is read at byte 12.
    const auto id = static_cast<int32_t>(le32(4 + 4 * size_t(i)));
    std::string text = GetPackedString(*table, id);
    if (text.empty()) throw std::runtime_error("the EVENTNAMES resource is damaged");
    names.emplace_back(id, std::move(text));
  }
  return names;
}

// A first key press counts 1 and gives 0, so the sound may start afresh; from the second key-down
// on, the event's own id is returned. The -1 for no active document fails the same comparison. 0
// can mean "no mark" because no event in the table has that id.
int32_t NoRestartMarkFor(int32_t eventId, int heldKeyDowns) {
  if (eventId == kSoundEventSafeCopy) return eventId;
  const bool repeatable = eventId == kSoundEventDelete || eventId == kSoundEventCopy || eventId == kSoundEventPaste ||
                          eventId == kSoundEventBreak;
  return repeatable && heldKeyDowns >= 2 ? eventId : 0;
}
