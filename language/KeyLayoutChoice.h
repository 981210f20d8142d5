#pragma once
// The two layouts of a conversion of text typed with the wrong keyboard layout: the one it was
// typed with and the one it should have been typed with. They never stay equal: choosing one
// side's layout for the other side moves that other side to the first layout that differs.
#include <cstdint>

class TKeyLayoutChoice {
public:
  // count: the installed layouts; source and destination as indexes into their list.
  TKeyLayoutChoice(int32_t count, int32_t source, int32_t destination);

  int32_t Source() const { return FSource; }
  int32_t Destination() const { return FDestination; }
  void ChooseSource(int32_t layout);
  void ChooseDestination(int32_t layout);

private:
  int32_t FirstOtherThan(int32_t layout) const;

  int32_t FCount, FSource, FDestination;
};
