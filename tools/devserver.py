#!/usr/bin/env python3
"""A development server for the game's two outside services, on one machine.

It serves the remote settings document from a file and answers the verification service's
identity check and region lookup in their AES envelope, over HTTPS with a certificate it makes
for itself (trusted by the game through GLINTMOOR_NET_CAFILE). Python's standard library plus
the openssl command line; nothing is downloaded. The identity number and the name are never
printed or stored.

    python3 tools/devserver.py                      # https://127.0.0.1:8443
    python3 tools/devserver.py --doc my.json --city-id 310000 --reject-name 李四
"""

import argparse
import hashlib
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC_PATH = "/glintmoor/remote/1_0_0/android/remoteconfig.json"


def settings():
    with open(os.path.join(ROOT, "content", "settings.json"), encoding="utf-8") as f:
        return json.load(f)


class Envelope:
    """AES-128-CBC, PKCS#7, key = MD5 of the key text, standard Base64 without line breaks."""

    def __init__(self, key_text, iv_text):
        self.key = hashlib.md5(key_text.encode("utf-8")).hexdigest()
        self.iv = iv_text.encode("utf-8").hex()

    def _run(self, data, decrypt):
        command = ["openssl", "enc", "-aes-128-cbc", "-base64", "-A", "-K", self.key, "-iv", self.iv]
        if decrypt:
            command.insert(2, "-d")
        result = subprocess.run(command, input=data, capture_output=True, check=False)
        if result.returncode != 0:
            return None
        return result.stdout

    def seal(self, text):
        return self._run(text.encode("utf-8"), False).decode("ascii")

    def open(self, text):
        plain = self._run(text.strip().encode("ascii", "replace"), True)
        try:
            return plain.decode("utf-8") if plain is not None else None
        except UnicodeDecodeError:
            return None


def make_certificate(folder):
    os.makedirs(folder, exist_ok=True)
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30",
             "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
             "-keyout", key, "-out", cert],
            check=True, capture_output=True)
    return cert, key


def handler_for(options, envelope):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            # Paths only: bodies never reach the console.
            sys.stderr.write("devserver: %s %s\n" % (self.command, self.path.split("?")[0]))

        def answer(self, status, body, content_type="text/plain; charset=utf-8"):
            data = body.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            if self.path.split("?")[0] != DOC_PATH:
                self.answer(404, "not here")
                return
            try:
                with open(options.doc, encoding="utf-8") as f:
                    self.answer(200, f.read(), "application/json")
            except OSError as e:
                self.answer(500, str(e))

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or "0")
            body = self.rfile.read(length).decode("ascii", "replace")
            plain = envelope.open(body) if body else None
            try:
                request = json.loads(plain) if plain else None
            except ValueError:
                request = None
            if not isinstance(request, dict):
                self.answer(400, "")
                return
            path = self.path.split("?")[0]
            if path == "/ip/checktcp":
                reply = {"msg": "ok", "code": 200, "data": {
                    "ip": "127.0.0.1", "long_ip": "2130706433", "isp": "loopback",
                    "region": options.city_name, "region_id": options.city_id,
                    "city": options.city_name, "city_id": options.city_id,
                    "country": "中国", "country_id": "CN"}}
            elif path == "/id/checktcp":
                rejected = request.get("name") == options.reject_name
                reply = {"msg": "no match" if rejected else "ok",
                         "code": 91001 if rejected else 200, "data": ""}
                sys.stderr.write("devserver: identity check answered %d\n" % reply["code"])
            else:
                self.answer(404, "")
                return
            # The service answers with a JSON string holding the sealed record.
            self.answer(200, json.dumps(envelope.seal(json.dumps(reply, ensure_ascii=False))))

    return Handler


def main():
    defaults = settings()
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", type=int, default=8443)
    parser.add_argument("--doc", default=os.path.join(ROOT, "tools", "devserver", "remoteconfig.json"),
                        help="the remote settings document to serve")
    parser.add_argument("--cert-dir", default=os.path.join("/tmp", "glintmoor-devserver"))
    parser.add_argument("--city-id", default="110000", help="region id the lookup answers")
    parser.add_argument("--city-name", default="北京市")
    parser.add_argument("--reject-name", default="李四",
                        help="a name the identity check answers with 91001")
    parser.add_argument("--plain", action="store_true", help="HTTP instead of HTTPS")
    options = parser.parse_args()

    envelope = Envelope(defaults["realname.aesKey"], defaults["realname.aesIv"])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port),
                                             handler_for(options, envelope))
    scheme = "http"
    if not options.plain:
        cert, key = make_certificate(options.cert_dir)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
        print("devserver: trust it with  export GLINTMOOR_NET_CAFILE=%s" % cert)
    base = "%s://127.0.0.1:%d" % (scheme, server.server_address[1])
    print("devserver: export GLINTMOOR_REMOTE_HOST=%s GLINTMOOR_REALNAME_HOST=%s" % (base, base))
    print("devserver: serving %s at %s%s" % (options.doc, base, DOC_PATH))
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
