#pragma once
// A count of requests still outstanding, shared by a category list and its loads.
//
//   record.SendMsg();                 // a request went out
//   if (record.IsMsgOver()) Build();  // read exactly once per completed request

namespace mirel {

class MsgRecord {
 public:
  // count + 1.
  void SendMsg() { ++count_; }
  // count - 1 and true; at 0 logs "未有消息了!" at error level and returns false.
  bool ReceiveMsg();
  // ReceiveMsg(), and when it succeeded, whether the count is now 0. Consumes one request.
  bool IsMsgOver();

  int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace mirel
