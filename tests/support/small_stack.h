// Runs a job on a thread whose stack is far smaller than a program's, so that a walk whose stack
// grows with its input's depth overflows it at a depth a test can afford.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace corvane::testing {

inline void runOnSmallStack(std::size_t stackBytes, const std::function<void()>& job) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_t thread;
  const auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  const int created =
      pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&job));
  pthread_attr_destroy(&attributes);
  if (created != 0) {
    throw std::runtime_error("no thread for the job");
  }
  pthread_join(thread, nullptr);
}

}  // namespace corvane::testing
