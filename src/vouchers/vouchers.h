#pragma once
// The vouchers area's public face: the one header other areas include. It opens the electronic
// voucher window on the accounting context.

namespace vouchers {

// Window type of the accounting module that this area opens.
inline constexpr int kVoucherWindowType = 1;  // 立店软件电子凭证

// Opens the voucher window on accounting::accountingContext(), not modal, owned by the host
// window, and returns it (nullptr when it could not be made).
class VoucherWindow;
VoucherWindow* openVoucherWindow();

}  // namespace vouchers
