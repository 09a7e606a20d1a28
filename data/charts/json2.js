// JSON support for the chart pages. The browser engine that shows them has JSON built in,
// so nothing needs to be added; the file stays part of the chart set that the login copies
// into the data folder, for pages that still load it.
(function () {
    'use strict';
    if (typeof JSON !== 'object' || typeof JSON.parse !== 'function' || typeof JSON.stringify !== 'function')
        throw new Error('This browser engine has no JSON support; the chart pages need it.');
})();
