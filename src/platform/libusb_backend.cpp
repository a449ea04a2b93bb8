/*
 * Drives the real unit through libusb. Enumerate takes and holds libusb's device list, and
 * ReadDeviceDescriptor, Open and DeviceName pick a device from it by number, so numbers hold only
 * until the next Enumerate. Open turns one entry into a handle with interface 0 claimed and its
 * bulk endpoints recorded, or stores why it could not in last_failure_; Close releases and closes
 * in reverse order. Transfers need an open handle, report libusb errors as -1, and clear a stalled
 * bulk endpoint on the way.
 */
#include "platform/libusb_backend.h"

#include <libusb.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quenlet {
namespace {

// First bulk IN and bulk OUT endpoint of interface 0, alternate setting 0.
bool FindBulkEndpoints(libusb_device* device, uint8_t& in, uint8_t& out) {
  // The active configuration is used when libusb can report it; otherwise configuration 0 is used.
  libusb_config_descriptor* config = nullptr;
  if (libusb_get_active_config_descriptor(device, &config) != 0 || !config) {
    if (libusb_get_config_descriptor(device, 0, &config) != 0 || !config) return false;
  }
  in = 0;
  out = 0;
  for (int i = 0; i < config->bNumInterfaces; ++i) {
    const libusb_interface& interface = config->interface[i];
    if (interface.num_altsetting < 1) continue;
    const libusb_interface_descriptor& setting = interface.altsetting[0];
    // Only the first interface numbered kInterface is searched; the break below ends the loop
    // after it, so no later interface is examined.
    if (setting.bInterfaceNumber != LibusbBackend::kInterface) continue;
    for (int e = 0; e < setting.bNumEndpoints; ++e) {
      const libusb_endpoint_descriptor& ep = setting.endpoint[e];
      if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
      bool is_in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
      // Endpoint 0 is the control endpoint and an IN address has its top bit set, so 0 still means
      // none found here. Only the first bulk endpoint of each direction is kept.
      if (is_in && in == 0) in = ep.bEndpointAddress;
      if (!is_in && out == 0) out = ep.bEndpointAddress;
    }
    break;
  }
  libusb_free_config_descriptor(config);
  return in != 0 && out != 0;
}

}  // namespace

LibusbBackend::LibusbBackend() {
  const char* debug = std::getenv("QUENLET_USB_DEBUG");
  debug_ = debug && *debug;
  // A failed init leaves context_ null, so Enumerate finds nothing and the destructor skips
  // libusb_exit.
  if (libusb_init(&context_) != 0) context_ = nullptr;
}

LibusbBackend::~LibusbBackend() {
  // The handle is closed and the list freed before the context they belong to is exited.
  Close();
  FreeList();
  if (context_) libusb_exit(context_);
}

void LibusbBackend::FreeList() {
  if (list_) libusb_free_device_list(list_, 1);
  list_ = nullptr;
  count_ = 0;
}

int LibusbBackend::Enumerate() {
  if (!context_) return 0;
  FreeList();
  ssize_t n = libusb_get_device_list(context_, &list_);
  if (n < 0) {
    list_ = nullptr;
    return 0;
  }
  // libusb returns ssize_t; the count is clamped to INT_MAX to fit the int device numbers.
  count_ = n > INT_MAX ? INT_MAX : static_cast<int>(n);
  return count_;
}

bool LibusbBackend::ReadDeviceDescriptor(int number, DeviceDescriptor& descriptor) {
  if (!list_ || number < 0 || number >= count_) return false;
  libusb_device_descriptor d{};
  if (libusb_get_device_descriptor(list_[number], &d) != 0) return false;
  // Each 16-bit field is split low byte first, giving the descriptor's little-endian wire layout.
  // For example, idProduct 0x0a3d becomes byte 10 = 0x3d and byte 11 = 0x0a, which
  // DescriptorProductId joins back.
  descriptor = {d.bLength,
                d.bDescriptorType,
                static_cast<uint8_t>(d.bcdUSB & 0xFF),
                static_cast<uint8_t>(d.bcdUSB >> 8),
                d.bDeviceClass,
                d.bDeviceSubClass,
                d.bDeviceProtocol,
                d.bMaxPacketSize0,
                static_cast<uint8_t>(d.idVendor & 0xFF),
                static_cast<uint8_t>(d.idVendor >> 8),
                static_cast<uint8_t>(d.idProduct & 0xFF),
                static_cast<uint8_t>(d.idProduct >> 8),
                static_cast<uint8_t>(d.bcdDevice & 0xFF),
                static_cast<uint8_t>(d.bcdDevice >> 8),
                d.iManufacturer,
                d.iProduct,
                d.iSerialNumber,
                d.bNumConfigurations};
  return true;
}

bool LibusbBackend::Open(int number) {
  Close();
  // Clearing to {} sets the problem to Failed with no detail, which is what a number outside the
  // list leaves behind.
  last_failure_ = {};
  if (!list_ || number < 0 || number >= count_) return false;
  libusb_device* device = list_[number];
  uint8_t in = 0, out = 0;
  // Endpoints are found from the descriptors before opening, so a device without them is never
  // opened at all.
  if (!FindBulkEndpoints(device, in, out)) {
    last_failure_.problem = UsbOpenProblem::NotUsable;
    return false;
  }
  if (const int r = libusb_open(device, &handle_); r != 0) {
    handle_ = nullptr;
    return Refused(r);
  }
  if (libusb_kernel_driver_active(handle_, kInterface) == 1) {
    // Not ours: taking it from its driver would break that device's work.
    libusb_close(handle_);
    handle_ = nullptr;
    last_failure_.problem = UsbOpenProblem::KernelDriver;
    return false;
  }
  if (const int r = libusb_claim_interface(handle_, kInterface); r != 0) {
    libusb_close(handle_);
    handle_ = nullptr;
    return Refused(r);
  }
  claimed_ = true;
  in_endpoint_ = in;
  out_endpoint_ = out;
  last_failure_.problem = UsbOpenProblem::None;
  return true;
}

bool LibusbBackend::Refused(int libusb_error) {
  switch (libusb_error) {
    case LIBUSB_ERROR_ACCESS:
      last_failure_.problem = UsbOpenProblem::NoAccess;
      break;
    case LIBUSB_ERROR_BUSY:
      last_failure_.problem = UsbOpenProblem::Busy;
      break;
    case LIBUSB_ERROR_NO_DEVICE:
      last_failure_.problem = UsbOpenProblem::Gone;
      break;
    default:
      last_failure_.problem = UsbOpenProblem::Failed;
      break;
  }
  last_failure_.detail = libusb_error_name(libusb_error);
  return false;
}

std::string LibusbBackend::DeviceName(int number) const {
  if (!list_ || number < 0 || number >= count_) return "#" + std::to_string(number);
  libusb_device* device = list_[number];
  libusb_device_descriptor d{};
  // The result is not checked; d starts zeroed, so a failed read prints 0000:0000.
  libusb_get_device_descriptor(device, &d);
  char name[32];
  // For example, bus 1, address 3 and ids 0x1234:0x0a3d give "001/003 (1234:0a3d)", which is 19
  // characters and fits the 32-byte buffer.
  std::snprintf(name, sizeof name, "%03u/%03u (%04x:%04x)", libusb_get_bus_number(device),
                libusb_get_device_address(device), d.idVendor, d.idProduct);
  return name;
}

void LibusbBackend::DebugLine(const std::string& line) {
  if (debug_) std::fprintf(stderr, "quenlet: %s\n", line.c_str());
}

void LibusbBackend::Close() {
  if (!handle_) return;
  if (claimed_) libusb_release_interface(handle_, kInterface);
  libusb_close(handle_);
  handle_ = nullptr;
  claimed_ = false;
  in_endpoint_ = 0;
  out_endpoint_ = 0;
}

int LibusbBackend::ControlTransfer(const VendorRequest& request, uint8_t* data) {
  if (!handle_) return -1;
  // A data stage needs a buffer; when length is 0, libusb is given a null pointer instead.
  if (request.length > 0 && !data) return -1;
  int r = libusb_control_transfer(handle_, request.request_type, request.request, request.value,
                                  request.index, request.length > 0 ? data : nullptr,
                                  request.length, kControlTimeoutMs);
  // Any negative libusb result becomes -1; otherwise the result is the number of data-stage bytes
  // that moved.
  return r < 0 ? -1 : r;
}

int64_t LibusbBackend::Bulk(uint8_t endpoint, uint8_t* data, uint32_t count) {
  // libusb takes the length as an int, so a count above INT_MAX is refused before any transfer.
  if (!handle_ || (count > 0 && !data) || count > static_cast<uint32_t>(INT_MAX)) return -1;
  int transferred = 0;
  int r = libusb_bulk_transfer(handle_, endpoint, data, static_cast<int>(count), &transferred,
                               kBulkTimeoutMs);
  if (r == LIBUSB_ERROR_PIPE) {
    // The unit stalled the endpoint: it stays halted, through every close
    // and open, until the host clears it. This transfer failed; the next
    // one must not.
    libusb_clear_halt(handle_, endpoint);
  }
  // Any error gives -1, including a time-out after some bytes moved, and the count in transferred
  // is then dropped.
  if (r != 0) return -1;
  return transferred;
}

int64_t LibusbBackend::BulkRead(uint8_t* data, uint32_t count) {
  return Bulk(in_endpoint_, data, count);
}

int64_t LibusbBackend::BulkWrite(const uint8_t* data, uint32_t count) {
  // libusb takes one buffer type for both directions; it only reads an OUT buffer.
  return Bulk(out_endpoint_, const_cast<uint8_t*>(data), count);
}

}  // namespace quenlet
