// Benchmark fixtures that hold widgets, made on first use and destroyed before the application
// object. A function-local static would be destroyed after main returned, when QApplication is gone
// already, and its widgets with it.
#pragma once

#include <memory>

template <class T>
class TAppFixture {
 public:
  static T& Get() {
    if (!Slot()) Slot() = std::make_unique<T>();
    return *Slot();
  }

  // Declared in main after the application object: the fixture goes when main's scope ends, before
  // the application does, however main ends.
  class TScope {
   public:
    TScope() = default;
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    ~TScope() { Slot().reset(); }
  };

 private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> fixture;
    return fixture;
  }
};
