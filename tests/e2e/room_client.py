"""A raw client of the room service, for end-to-end tests: it speaks the
service's frames over a plain WebSocket (standard library only), so a test can
play the opponent of a real game, well or badly.

    peer = RoomClient("127.0.0.1", port)
    peer.hello("hostile")
    peer.create_room(grade=0)
    peer.wait_for(lambda: peer.players_joined >= 2, 30)
    peer.send_event(b"mbtd...")
"""

import base64
import os
import socket
import struct
import threading
import time

APP_ID = "ninefold-board"
APP_VERSION = "1.0.1"
LOBBY = "vkjglobby"


def _text(s):
    b = s.encode("utf-8")
    return struct.pack(">H", len(b)) + b


def _bytes(b):
    return struct.pack(">I", len(b)) + b


def packet(code, *payload):
    """A binary match packet: "mbtd", the code and its payload integers."""
    return b"mbtd" + struct.pack(">i", code) + b"".join(struct.pack(">i", v) for v in payload)


class RoomClient:
    def __init__(self, host, port, timeout=10):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET / HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n" % (host, port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the service closed during the handshake")
            head += chunk
        status, _, rest = head.partition(b"\r\n\r\n")
        if b" 101 " not in status.split(b"\r\n")[0]:
            raise ConnectionError("no WebSocket upgrade: %r" % status[:80])
        self.buffer = rest
        self.request = 0
        self.lock = threading.Lock()
        self.events = []          # (sender, content) in order
        self.errors = []          # (type, code)
        self.room_results = []    # (op, code)
        self.players_joined = 0
        self.players_left = 0
        self.regions = []
        self.closed = False
        self.sock.settimeout(None)
        self.reader = threading.Thread(target=self._read_loop, daemon=True)
        self.reader.start()

    # Frames out.
    def _ws_send(self, payload, opcode=2):
        header = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        with self.lock:
            self.sock.sendall(header + mask + masked)

    def send_frame(self, msg_type, body=b""):
        self.request += 1
        self._ws_send(bytes([1, msg_type]) + struct.pack(">I", self.request) + body)

    def hello(self, name):
        self.send_frame(1, bytes([1]) + _text(APP_ID) + _text(APP_VERSION) + _text(name) +
                        _text(name))
        self.wait_for(lambda: self.regions, 10)
        self.send_frame(2, _text(self.regions[0]))

    def create_room(self, grade):
        props = bytes([1]) + _text("C0") + bytes([1]) + struct.pack(">q", grade)
        listed = bytes([1]) + _text("C0")
        body = (_text("") + bytes([1, 1, 2]) + props + listed + _text(LOBBY) + bytes([2]) +
                struct.pack(">i", 0))
        self.send_frame(4, body)

    def join_random(self, grade):
        """A random join of a two-player room at that grade, as the game asks."""
        body = (bytes([0]) + bytes([2, 1]) + _text(LOBBY) + bytes([2]) +
                _text("C0 == %d " % grade))
        self.send_frame(3, body)

    def send_event(self, content):
        self.send_frame(7, bytes([1, 0, 0]) + _bytes(content))

    def leave(self):
        self.send_frame(6)

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()

    # Frames in.
    def _recv_exact(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("closed")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _read_loop(self):
        try:
            while True:
                b0, b1 = self._recv_exact(2)
                opcode = b0 & 0x0F
                n = b1 & 0x7F
                if n == 126:
                    n = struct.unpack(">H", self._recv_exact(2))[0]
                elif n == 127:
                    n = struct.unpack(">Q", self._recv_exact(8))[0]
                payload = self._recv_exact(n)
                if opcode == 9:
                    self._ws_send(payload, opcode=10)
                elif opcode == 8:
                    break
                elif opcode == 2:
                    self._on_frame(payload)
        except (ConnectionError, OSError):
            pass
        self.closed = True

    def _on_frame(self, frame):
        if len(frame) < 6:
            return
        msg_type = frame[1]
        body = frame[6:]
        if msg_type == 64:  # Welcome: list of texts
            count, pos = body[0], 1
            regions = []
            for _ in range(count):
                n = struct.unpack(">H", body[pos:pos + 2])[0]
                regions.append(body[pos + 2:pos + 2 + n].decode())
                pos += 2 + n
            self.regions = regions
        elif msg_type == 66:
            self.room_results.append((body[0], struct.unpack(">i", body[1:5])[0]))
        elif msg_type == 68:
            self.players_joined += 1
        elif msg_type == 69:
            self.players_left += 1
        elif msg_type == 70:
            sender, _code = struct.unpack(">iB", body[:5])
            n = struct.unpack(">I", body[5:9])[0]
            self.events.append((sender, body[9:9 + n]))
        elif msg_type == 72:
            self.errors.append((body[0], struct.unpack(">i", body[1:5])[0]))

    def wait_for(self, condition, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.02)
        return bool(condition())
