// The value tests preset a status or an output to before a call, to tell a value the call wrote
// from one it left alone. No check writes it.
#pragma once

#include "QORDumpConfigStatus.h"

constexpr int kUnwritten = 12345;

static_assert(QORFindStatus(QORMemoryCheck::Statuses, kUnwritten) == nullptr &&
                  QORFindStatus(QORProcessorCheck::Statuses, kUnwritten) == nullptr &&
                  QORFindStatus(QOROpenGLCheck::Statuses, kUnwritten) == nullptr &&
                  QORFindStatus(QORDLLCheck::Statuses, kUnwritten) == nullptr &&
                  QORFindStatus(QORNetworkCheck::RegistryStatuses, kUnwritten) == nullptr &&
                  QORFindStatus(QORNetworkCheck::NetbiosStatuses, kUnwritten) == nullptr,
              "the sentinel is no status");
