# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""nginx.py: the shipped server block (packaging/web/nginx.conf) in Debian's nginx on 127.0.0.1,
as a server would run it, for the tests that serve the site through it. Debian's nginx is used
where installed; else its package is unpacked into the scratch folder (apt-get download: no
service started, no system changed)."""
import pathlib
import re
import shutil
import socket
import subprocess
import tempfile
import time


def debian_nginx(scratch):
    """Debian's nginx binary and its mime.types: the installed ones, else the package's, unpacked."""
    if pathlib.Path("/usr/sbin/nginx").exists() and pathlib.Path("/etc/nginx/mime.types").exists():
        return pathlib.Path("/usr/sbin/nginx"), pathlib.Path("/etc/nginx/mime.types")
    unpacked = scratch / "debian"
    binary, types = unpacked / "usr/sbin/nginx", unpacked / "etc/nginx/mime.types"
    if not binary.exists():
        packages = scratch / "packages"
        shutil.rmtree(packages, ignore_errors=True)
        packages.mkdir(parents=True)
        subprocess.run(["apt-get", "download", "-q", "nginx", "nginx-common"], cwd=packages,
                       check=True, stdout=subprocess.DEVNULL)
        for deb in packages.glob("*.deb"):
            subprocess.run(["dpkg-deb", "-x", str(deb), str(unpacked)], check=True)
    return binary, types


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Nginx:
    """The block CONF serving a copy of the folder SITE at self.origin until stop(); self.root is
    the copy, which a test may change as a deploy would, and self.block the block as adapted."""

    def __init__(self, site, conf, scratch):
        scratch = pathlib.Path(scratch)
        scratch.mkdir(parents=True, exist_ok=True)
        self.binary, types = debian_nginx(scratch)
        port = free_port()
        self.origin = f"http://127.0.0.1:{port}"
        prefix = pathlib.Path(tempfile.mkdtemp(prefix="prefix-", dir=scratch))
        temp = prefix / "temp"
        temp.mkdir()
        # The site where a server's workers can read it, as under /var/www: nginx started as
        # root runs them as nobody, who cannot enter a build under a private home (/root, say).
        self.served = pathlib.Path(tempfile.mkdtemp(prefix="tavrel-nginx-"))
        self.served.chmod(0o755)
        self.root = self.served / "site"
        shutil.copytree(site, self.root)
        # The shipped block as a user adapts it: this machine's address and the site as its root.
        block = pathlib.Path(conf).read_text()
        block = re.sub(r"^\s*listen \[::\]:80;\n", "", block, flags=re.M)
        block = re.sub(r"listen 80;", f"listen 127.0.0.1:{port};", block)
        self.block = re.sub(r"root [^;]*;", f"root {self.root};", block)
        (prefix / "tavrel.conf").write_text(self.block)
        (prefix / "nginx.conf").write_text(f"""daemon off;
pid {prefix}/nginx.pid;
error_log stderr warn;
events {{}}
http {{
    include {types};
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path {temp}/body;
    proxy_temp_path {temp}/proxy;
    fastcgi_temp_path {temp}/fastcgi;
    uwsgi_temp_path {temp}/uwsgi;
    scgi_temp_path {temp}/scgi;
    include {prefix}/tavrel.conf;
}}
""")
        self.process = subprocess.Popen([str(self.binary), "-p", str(prefix), "-e", "stderr", "-c",
                                         str(prefix / "nginx.conf")], stderr=subprocess.PIPE,
                                        text=True)
        end = time.time() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                if self.process.poll() is not None or time.time() > end:
                    self.stop()
                    raise RuntimeError(f"nginx did not start: {self.process.stderr.read()}")
                time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.served, ignore_errors=True)
