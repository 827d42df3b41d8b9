// CreateFileW, DeviceIoControl and CloseHandle over the simulated adapter devices, and Netbios
// over the simulated LANAs.
#include <algorithm>
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/files.h"
#include "platform/sim/win32/network.h"

using sim::Call;
using sim::Machine;

namespace {

constexpr std::u16string_view kDevicePrefix = u"\\\\.\\";

// Sets the last error and gives the failure result of CreateFileW.
HANDLE OpenFailure(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

BOOL Failure(DWORD error) {
  SetLastError(error);
  return FALSE;
}

UCHAR Complete(NCB* ncb, UCHAR code) {
  ncb->ncb_retcode = code;
  ncb->ncb_cmd_cplt = code;
  return code;
}

// Raw answer bytes into the control block's buffer, as many as it holds.
void CopyAnswer(const sim::Bytes& answer, NCB* ncb) {
  if (!answer.empty())
    std::memcpy(ncb->ncb_buffer, answer.data(), std::min<std::size_t>(answer.size(), ncb->ncb_length));
}

UCHAR Enumerate(const sim::Network& network, NCB* ncb) {
  if (network.enumAnswer && ncb->ncb_buffer != nullptr) {
    CopyAnswer(*network.enumAnswer, ncb);
    return network.enumCode;
  }
  if (network.enumCode != NRC_GOODRET) return network.enumCode;
  if (ncb->ncb_buffer == nullptr || ncb->ncb_length < 1) return NRC_BUFLEN;
  // The length byte, then as many numbers as the buffer holds.
  std::size_t count = std::min<std::size_t>({network.lanas.size(), MAX_LANA + 1u, ncb->ncb_length - 1u});
  ncb->ncb_buffer[0] = static_cast<UCHAR>(count);
  for (std::size_t at = 0; at < count; ++at) ncb->ncb_buffer[1 + at] = network.lanas[at].number;
  return count < network.lanas.size() ? NRC_BUFLEN : NRC_GOODRET;
}

UCHAR AdapterStatus(const sim::Lana& lana, NCB* ncb) {
  // "*" names the local adapter; any other name would be a remote one, which nobody answers.
  if (ncb->ncb_callname[0] != '*') return NRC_CMDTMO;
  if (ncb->ncb_buffer == nullptr || ncb->ncb_length < sizeof(ADAPTER_STATUS)) return NRC_BUFLEN;
  if (lana.statusAnswer) {
    CopyAnswer(*lana.statusAnswer, ncb);
    return lana.statusCode;
  }
  ADAPTER_STATUS status{};
  std::memcpy(status.adapter_address, lana.address.data(), lana.address.size());
  status.adapter_type = lana.adapterType;
  std::memcpy(ncb->ncb_buffer, &status, sizeof(status));
  return lana.statusCode;
}

}  // namespace

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::CreateFileW, &error)) return INVALID_HANDLE_VALUE;
  if (fileName == nullptr) return OpenFailure(ERROR_INVALID_PARAMETER);
  std::u16string_view path(fileName);
  if (path.size() >= MAX_PATH) return OpenFailure(ERROR_FILENAME_EXCED_RANGE);
  if (path.substr(0, kDevicePrefix.size()) != kDevicePrefix) return OpenFailure(ERROR_FILE_NOT_FOUND);
  std::u16string_view name = path.substr(kDevicePrefix.size());
  Machine& machine = Machine::Current();
  sim::AdapterDevice* device = machine.network().FindDevice(name);
  if (device == nullptr) return OpenFailure(ERROR_FILE_NOT_FOUND);
  if (device->openError != 0) return OpenFailure(device->openError);
  HANDLE handle = machine.NewHandle<HANDLE>();
  machine.network().openDevices()[handle] = std::u16string(name);
  machine.ledger().Open(sim::Resource::DeviceHandle, handle, sim::Narrow(path));
  return handle;
}

BOOL WINAPI DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                            LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned,
                            LPOVERLAPPED overlapped) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::DeviceIoControl, &error)) return FALSE;
  sim::Network& network = Machine::Current().network();
  auto open = network.openDevices().find(device);
  if (open == network.openDevices().end()) return Failure(ERROR_INVALID_HANDLE);
  if (bytesReturned == nullptr && overlapped == nullptr) return Failure(ERROR_INVALID_PARAMETER);
  if (ioControlCode != IOCTL_NDIS_QUERY_GLOBAL_STATS) return Failure(ERROR_INVALID_FUNCTION);
  DWORD oid = 0;
  if (inBuffer == nullptr || inBufferSize != sizeof(oid)) return Failure(ERROR_INVALID_PARAMETER);
  std::memcpy(&oid, inBuffer, sizeof(oid));
  if (oid != OID_802_3_CURRENT_ADDRESS) return Failure(ERROR_NOT_SUPPORTED);
  sim::AdapterDevice* adapter = network.FindDevice(open->second);
  if (adapter == nullptr) return Failure(ERROR_GEN_FAILURE);  // removed while open
  if (adapter->queryError != 0) return Failure(adapter->queryError);
  const sim::Bytes& answer = adapter->currentAddress;
  if (bytesReturned != nullptr) *bytesReturned = 0;
  if (answer.size() > outBufferSize || (outBuffer == nullptr && !answer.empty()))
    return Failure(ERROR_INSUFFICIENT_BUFFER);
  if (!answer.empty()) std::memcpy(outBuffer, answer.data(), answer.size());
  if (bytesReturned != nullptr) *bytesReturned = static_cast<DWORD>(answer.size());
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE object) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::CloseHandle, &error)) return FALSE;
  Machine& machine = Machine::Current();
  if (machine.network().openDevices().erase(object) == 0) return Failure(ERROR_INVALID_HANDLE);
  machine.ledger().Close(sim::Resource::DeviceHandle, object);
  return TRUE;
}

UCHAR APIENTRY Netbios(PNCB ncb) {
  sim::Answering answering;
  DWORD error;
  bool injected = sim::Injected(Call::Netbios, &error);
  if (ncb == nullptr) return NRC_INVADDRESS;
  sim::Network& network = Machine::Current().network();
  network.received.push_back(*ncb);
  if (injected) return Complete(ncb, static_cast<UCHAR>(error));
  // Only synchronous commands are simulated.
  if ((ncb->ncb_command & ASYNCH) != 0) return Complete(ncb, NRC_ILLCMD);
  if (ncb->ncb_command == NCBENUM) return Complete(ncb, Enumerate(network, ncb));
  sim::Lana* lana = network.FindLana(ncb->ncb_lana_num);
  switch (ncb->ncb_command) {
    case NCBRESET:
      return Complete(ncb, lana == nullptr ? NRC_BRIDGE : lana->resetCode);
    case NCBASTAT:
      return Complete(ncb, lana == nullptr ? NRC_BRIDGE : AdapterStatus(*lana, ncb));
    default:
      return Complete(ncb, NRC_ILLCMD);
  }
}
