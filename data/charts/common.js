// Shared part of every chart page (inlined into each page when the pages are staged, so a
// page needs no file besides the chart library). A page holds one chart in the element
// "main"; the program calls the page's function with the chart data as JSON text and the
// height in pixels, and every call replaces the whole chart.
var LumoChart = (function () {
    'use strict';

    var chart = null;
    var requestedHeight = 0;
    var finished = false;

    function element() {
        return document.getElementById('main');
    }

    // The chart is drawn at the height the program asks for, but never taller than the
    // window, so it is neither cut off nor given a scroll bar.
    function effectiveHeight() {
        var view = window.innerHeight || document.documentElement.clientHeight || 0;
        var h = requestedHeight > 0 ? requestedHeight : view;
        if (view > 0 && h > view)
            h = view;
        return Math.max(Math.floor(h), 1);
    }

    function report(message) {
        if (window.console)
            console.error(message);
    }

    // The JSON text of the call, as an object; null (and a console error) when it is not one.
    function parse(text) {
        if (text !== null && typeof text === 'object')
            return text;
        try {
            var value = JSON.parse(String(text));
            if (value !== null && typeof value === 'object')
                return value;
            report('chart data is not a JSON object');
        } catch (e) {
            report('chart data is not JSON: ' + e.message);
        }
        return null;
    }

    // A number from a JSON number or numeric text; '-' (a gap in the chart) otherwise.
    function number(value) {
        if (typeof value === 'number')
            return isFinite(value) ? value : '-';
        if (typeof value === 'string' && value.trim() !== '') {
            var n = Number(value);
            if (isFinite(n))
                return n;
        }
        return '-';
    }

    var INDEX_KEYS = ['xAxisIndex', 'yAxisIndex', 'geoIndex', 'polarIndex', 'radarIndex', 'singleAxisIndex',
        'calendarIndex'];

    function lowerAlign(label) {
        if (!label || typeof label !== 'object')
            return;
        [label, label.normal, label.emphasis].forEach(function (part) {
            if (part && typeof part.align === 'string')
                part.align = part.align.toLowerCase();
        });
    }

    // Options written for older chart libraries: axis indexes given as text ("1") and label
    // alignments written with a capital ("Left") are put into the form the library expects.
    // Other legacy keys ("x" for "left", "normal"/"emphasis" styles, "textStyle" inside
    // labels) are understood by the library itself.
    function normalise(option) {
        if (!option || typeof option !== 'object')
            return option;
        var series = option.series;
        if (series && !Array.isArray(series))
            series = [series];
        (series || []).forEach(function (s) {
            if (!s || typeof s !== 'object')
                return;
            INDEX_KEYS.forEach(function (key) {
                if (typeof s[key] === 'string' && s[key].trim() !== '' && isFinite(Number(s[key])))
                    s[key] = Number(s[key]);
            });
            lowerAlign(s.label);
        });
        return option;
    }

    // 保存 in a chart's toolbox writes the chart at the pixels it is drawn with on the screen: on a
    // scaled display (a 125 % or 150 % screen) the page has more device pixels than CSS pixels,
    // and the chart library would otherwise save the smaller, unscaled picture.
    function saveAtScreenPixels(option) {
        var boxes = option && option.toolbox;
        if (!boxes || typeof boxes !== 'object')
            return;
        var ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
        (Array.isArray(boxes) ? boxes : [boxes]).forEach(function (box) {
            var save = box && box.feature && box.feature.saveAsImage;
            if (save && typeof save === 'object' && save.pixelRatio === undefined)
                save.pixelRatio = ratio;
        });
    }

    function draw(option, height) {
        var el = element();
        saveAtScreenPixels(option);
        requestedHeight = Number(height);
        el.style.height = effectiveHeight() + 'px';
        if (!chart) {
            chart = echarts.init(el);
            chart.on('finished', function () {
                finished = true;
            });
        } else {
            chart.resize();
        }
        finished = false;
        chart.setOption(option, true);
    }

    // Tooltip of a category axis: the category, then one line per series with the text
    // valueText(param) gives. Texts from the data are written as text, never as markup.
    function axisTooltip(valueText) {
        var encode = echarts.format.encodeHTML;
        return {
            trigger: 'axis',
            axisPointer: { type: 'cross' },
            formatter: function (params) {
                var lines = [encode(params.length ? params[0].axisValue : '')];
                params.forEach(function (p) {
                    lines.push(p.marker + encode(p.seriesName + '：' + valueText(p)));
                });
                return lines.join('<br/>');
            }
        };
    }

    // Draws an ECharts option given as JSON text; adjust(option), when given, may complete
    // the option before it is drawn.
    function drawOption(text, height, adjust) {
        var option = parse(text);
        if (!option)
            return;
        normalise(option);
        if (adjust)
            adjust(option);
        draw(option, height);
    }

    // A chart that can be zoomed sits in a page that scrolls: the wheel alone passes the chart
    // by (nothing here uses it, so the program scrolls the page around the view), the wheel
    // with Ctrl zooms the chart and never the page itself.
    var wheelGuarded = false;
    function zoomWithCtrlOnly() {
        if (wheelGuarded)
            return;
        wheelGuarded = true;
        ['wheel', 'mousewheel'].forEach(function (type) {
            window.addEventListener(type, function (e) {
                if (e.ctrlKey)
                    e.preventDefault();
                else
                    e.stopPropagation();
            }, { capture: true, passive: false });
        });
    }

    window.addEventListener('resize', function () {
        if (!chart)
            return;
        element().style.height = effectiveHeight() + 'px';
        chart.resize();
    });

    return {
        parse: parse,
        number: number,
        normalise: normalise,
        draw: draw,
        drawOption: drawOption,
        axisTooltip: axisTooltip,
        zoomWithCtrlOnly: zoomWithCtrlOnly,
        // True once the last drawing has been rendered completely (animations included).
        finished: function () {
            return finished;
        }
    };
})();
