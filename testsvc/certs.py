"""Test certificate authority and server certificate, made with the openssl command."""
import os
import subprocess


def _openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_certificates(folder):
    """Creates (once) a CA and a server certificate for 127.0.0.1 and localhost in folder.

    Returns (server certificate path, server key path, CA certificate in DER form path).
    """
    os.makedirs(folder, exist_ok=True)
    ca_key, ca_pem, ca_der = "ca.key", "ca.pem", "ca.der"
    key, csr, pem, ext = "server.key", "server.csr", "server.pem", "server.ext"
    # Wine's WinINet matches the host against DNS names only, also for an address.
    extensions = ("basicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost\n")
    ext_path = os.path.join(folder, ext)
    current = os.path.exists(ext_path) and open(ext_path).read() == extensions
    if not current or not os.path.exists(os.path.join(folder, pem)):
        _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_pem,
                 "-days", "3650", "-subj", "/CN=Kestrune test service CA",
                 "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)
        _openssl("x509", "-in", ca_pem, "-outform", "DER", "-out", ca_der, cwd=folder)
        with open(ext_path, "w") as f:
            f.write(extensions)
        _openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
                 "-subj", "/CN=127.0.0.1", cwd=folder)
        _openssl("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
                 "-out", pem, "-days", "825", "-sha256", "-extfile", ext, cwd=folder)
    return (os.path.join(folder, pem), os.path.join(folder, key), os.path.join(folder, ca_der))
