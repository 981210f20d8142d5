#pragma once
// What start-up made and wired, kept in the order it was done so that shut-down undoes it in the
// reverse order. Each step that makes an object, hands one to a subsystem or links two of them
// says here, in the same line, how that is undone; shut-down is then never written a second time.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TTeardown {
public:
  TTeardown() = default;
  TTeardown(const TTeardown&) = delete;
  TTeardown& operator=(const TTeardown&) = delete;
  ~TTeardown() { Unwind(); }

  // Undoes everything recorded, the last first; whatever a step adds while it is undone waits
  // for the next call.
  void Unwind();
  // Something to do at shut-down at this point of the order.
  void Then(std::function<void()> undo) { FSteps.push_back(std::move(undo)); }
  // A teardown of its own at this point of the order, for what is made later but must go here
  // (a host that what is made next calls while it goes).
  TTeardown& Group();

  // Makes the object into its slot; shut-down frees it here.
  template <class T, class... TArgs>
  T& Make(std::unique_ptr<T>& slot, TArgs&&... args) {
    slot = std::make_unique<T>(std::forward<TArgs>(args)...);
    Then([&slot] { slot.reset(); });
    return *slot;
  }
  // The same for an object held in place.
  template <class T, class... TArgs>
  T& Make(std::optional<T>& slot, TArgs&&... args) {
    slot.emplace(std::forward<TArgs>(args)...);
    Then([&slot] { slot.reset(); });
    return *slot;
  }
  // Hands the object to a registration; shut-down hands it nothing (nullptr).
  template <class TRegistration, class TObject>
  void Register(TRegistration registration, TObject&& object) {
    registration(std::forward<TObject>(object));
    Then([registration] { registration(nullptr); });
  }
  // Sets a link one object holds to another; shut-down clears it.
  template <class TSlot, class TValue>
  void Link(TSlot& slot, TValue&& value) {
    slot = std::forward<TValue>(value);
    Then([&slot] { slot = TSlot(); });
  }

private:
  std::vector<std::function<void()>> FSteps;
  std::vector<std::unique_ptr<TTeardown>> FGroups;
};
