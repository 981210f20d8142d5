#pragma once
// Qt key events as the program's key codes: a virtual-key code and a shift state (bit 0 Shift,
// bit 1 Alt, bit 2 Ctrl), which hot-key tables, settings and resources store.
//
// Letters, digits and punctuation are named by the physical key: the character the US layout
// gives the key's scan code unshifted, so Ctrl+Q is Ctrl+Q on a Russian layout too and
// Ctrl+Shift+8 is not Ctrl+*. Events without a scan code (synthetic ones) are named from their
// Qt key, shifted characters taken back to their US key. Keypad keys are told by the keypad
// modifier. AltGr is not Alt: it is tracked on its own.
#include <cstdint>

class QKeyEvent;

struct TKeyStroke {
  uint8_t VirtualKey = 0;  // 0 for a key the program has no code for
  uint8_t Shift = 0;
};

TKeyStroke KeyStrokeOfEvent(const QKeyEvent& event);

// The keys held now, as far as the key events that passed through TrackKeyEvent tell.
void TrackKeyEvent(const QKeyEvent& event);
bool IsTrackedKeyDown(uint8_t virtualKey);
bool IsAltGrDown();
// Keypad digits with the keypad modifier say NumLock is on, keypad navigation keys that it is off;
// on until a keypad key tells.
bool IsNumLockOn();

// A widget that looks at some keys before the hot keys do (the document window's Enter on a
// table row's end, Tab in a table): a key it takes reaches it without a hot-key lookup. For such
// a widget every other key is looked up, Enter and Delete included.
class IKeyFirstLook {
public:
  virtual ~IKeyFirstLook() = default;
  // Every key press is shown here before a hot key can take it (the document window counts it
  // towards a held key's repeats, so that a held Delete or Enter does not restart its sound).
  virtual void KeyDownAhead(const TKeyStroke& stroke) = 0;
  virtual bool TakesKeyFirst(const TKeyStroke& stroke) = 0;
};
