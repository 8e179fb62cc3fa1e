#!/usr/bin/env python3
"""badstations.py MP3 [PORT]: stations on 127.0.0.1 (port 8045 by default)
that misbehave, for trying the player's radio by hand (the player opens a
station from a .m3u file naming http://127.0.0.1:8045/PATH). Each path is
one way to fail:
  /silent    accepts and never answers
  /endless   a header line that never ends
  /freeze    the file MP3 as a stream that stops after 8 KB and keeps the
             connection open
  /metaint1  icy-metaint: 1, then pseudo-random bytes without end
  /metaint16 the file MP3 in a loop at 16 KB/s with icy-metaint: 16 and no
             icy-br, a title once in every 8 KB of audio (empty blocks in
             between), as a station with a short metadata interval sends
  /ff        an MP3 stream of 0xFF bytes without end
  /missing   HTTP 404
Each connection's opening and closing is printed with the time."""
import random
import socketserver
import sys
import time

MP3 = b''


def log(peer, text):
    print(f'{time.strftime("%H:%M:%S")}.{int(time.time() * 1000) % 1000:03d} {peer[1]} {text}', flush=True)


class Station(socketserver.BaseRequestHandler):
    def handle(self):
        peer = self.client_address
        head = b''
        while b'\r\n\r\n' not in head and len(head) < 65536:
            chunk = self.request.recv(4096)
            if not chunk:
                return
            head += chunk
        path = head.split(b' ')[1].decode() if b' ' in head else '/'
        log(peer, f'open {path}')
        try:
            getattr(self, 'mode_' + path.strip('/'), self.mode_missing)()
        except OSError as error:
            log(peer, f'closed by the player ({error.__class__.__name__})')
        else:
            log(peer, 'closed')

    def send(self, data):
        self.request.sendall(data)

    def wait_for_close(self):
        # Nothing more is sent; recv returns b'' when the player closes.
        while self.request.recv(4096):
            pass

    def mode_silent(self):
        self.wait_for_close()

    def mode_endless(self):
        self.send(b'ICY 200 OK\r\nicy-name: ')
        while True:
            self.send(b'x' * 1024)
            time.sleep(0.01)

    def mode_freeze(self):
        self.send(b'ICY 200 OK\r\ncontent-type: audio/mpeg\r\nicy-br: 128\r\nicy-name: Frozen\r\n\r\n')
        self.send(MP3[:8192])
        self.wait_for_close()

    def mode_metaint1(self):
        self.send(b'ICY 200 OK\r\ncontent-type: audio/mpeg\r\nicy-metaint: 1\r\nicy-name: Metaint one\r\n\r\n')
        rng = random.Random(1)
        while True:
            self.send(rng.randbytes(65536))

    def mode_metaint16(self):
        self.send(b'ICY 200 OK\r\ncontent-type: audio/mpeg\r\nicy-metaint: 16\r\nicy-name: Short metaint\r\n\r\n')
        title = b"StreamTitle='Artist - Song';"
        title += bytes(-len(title) % 16)
        sent = 0
        while True:
            for start in range(0, len(MP3), 16):
                meta = bytes([len(title) // 16]) + title if sent % 8192 == 0 else b'\0'
                self.send(MP3[start:start + 16].ljust(16, b'\0') + meta)
                sent += 16
                if sent % 16000 == 0:
                    time.sleep(1)

    def mode_ff(self):
        self.send(b'HTTP/1.0 200 OK\r\ncontent-type: audio/mpeg\r\nicy-name: All ones\r\n\r\n')
        block = b'\xff' * 65536
        while True:
            self.send(block)

    def mode_missing(self):
        self.send(b'HTTP/1.0 404 Not Found\r\ncontent-type: text/plain\r\n\r\nno such station\n')


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    with open(sys.argv[1], 'rb') as file:
        MP3 = file.read()
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8045
    with Server(('127.0.0.1', port), Station) as server:
        server.serve_forever()
